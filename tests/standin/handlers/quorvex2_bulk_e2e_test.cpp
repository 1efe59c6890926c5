// Bulk record changes through the second interface, end to end.
#include <gtest/gtest.h>

#include <vector>

#include "quorvex2_e2e_fixture.h"
#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/task_list_record.h"

namespace {

// Changes several records in one call of the second interface, made by its dispatch number, and
// checks what was stored. A test takes stored records, edits them through changed, and
// modifyRecords packs them into one byte array sent along with their count. The results are read
// back one record at a time with recordDetails. The two tasks from the set-up must exist first,
// since every edited record starts from a stored one.
constexpr com::DISPID kModifyRecords = 11;
constexpr int kOk = -406;

class Quorvex2Bulk : public standintest::Quorvex2Test {
protected:
    void SetUp() override
    {
        Quorvex2Test::SetUp();
        createProject(m_kProject);
        first = submitTask(m_kProject, "Pour footings");
        m_second = submitTask(m_kProject, "Set piers");
    }

    // The caller's array: whole records, every integer in the machine's order.
    static com::Variant recordsArray(const std::vector<ombrix::TaskListRecord>& records)
    {
        // The array holds the records end to end without a header: record i takes the kSize bytes
        // that start at i * kSize.
        com::ByteArray bytes(records.size() * ombrix::TaskListRecord::kSize);
        for (std::size_t i = 0; i < records.size(); ++i)
            ombrix::wire::encodeInto(records[i],
                std::span(bytes).subspan(i * ombrix::TaskListRecord::kSize, ombrix::TaskListRecord::kSize),
                ombrix::wire::IntOrder::Host);
        return com::Variant(std::move(bytes));
    }

    int modifyRecords(const std::vector<ombrix::TaskListRecord>& records)
    {
        // Passed by reference below, so this local has to live until the call returns.
        com::Variant array = recordsArray(records);
        return call(kModifyRecords,
            adminArgs(
                m_kProject, { com::Variant(static_cast<std::int32_t>(records.size())), com::Variant::byRef(&array) }));
    }

    // Starts from the stored record, so the fields not set here go back with the values they had.
    // The number must belong to an existing record, because the result is dereferenced at once.
    ombrix::TaskListRecord changed(int number, const char* name, std::int32_t plannedStart)
    {
        ombrix::TaskListRecord r = *recordDetails(m_kProject, number);
        r.name = name;
        r.owner = "alice";
        r.status = '5';
        r.plannedStart = plannedStart;
        r.plannedEnd = plannedStart + 86400;
        r.actualStart = plannedStart + 3600;
        // These values show a wrong byte order at once: reversed, 1 becomes 16777216, 256 becomes
        // 65536 and 0x01020304 becomes 0x04030201.
        r.reminderTimes = { 1, 256, 65536, 16777216, 0x01020304 };
        r.plannedDuration = "D2.0";
        return r;
    }

    const QString m_kProject = QStringLiteral("Bridge");
    int first = 0;
    int m_second = 0;
};

// The record number and the four dates travel in network order, the reminders in the client's:
// each reaches the stored record with its value.
TEST_F(Quorvex2Bulk, RecordsInMixedByteOrderAreStoredWithTheirValues)
{
    const std::vector<ombrix::TaskListRecord> in
        = { changed(first, "Footings poured", 1'000'000'000), changed(m_second, "Piers set", 1'000'100'000) };
    ASSERT_EQ(modifyRecords(in), kOk);

    for (const ombrix::TaskListRecord& sent : in) {
        const auto stored = recordDetails(m_kProject, sent.recordNumber);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->name, sent.name);
        EXPECT_EQ(stored->owner, "alice");
        EXPECT_EQ(stored->status, '5');
        EXPECT_EQ(stored->plannedDuration, "D2.0");
        EXPECT_EQ(stored->plannedStart, sent.plannedStart);
        EXPECT_EQ(stored->plannedEnd, sent.plannedEnd);
        EXPECT_EQ(stored->actualStart, sent.actualStart);
        EXPECT_EQ(stored->reminderTimes, sent.reminderTimes);
        // The server's own times stay the server's.
        EXPECT_NE(stored->creationTime, 0);
    }
}

TEST_F(Quorvex2Bulk, ABatchNamingAnUnknownRecordChangesNothing)
{
    // Built from an existing record and renumbered afterwards, because changed cannot load a
    // record that does not exist.
    ombrix::TaskListRecord unknown = changed(first, "Nowhere", 5);
    unknown.recordNumber = 100999;
    // The valid record goes first: if records were stored one by one, its new name would already
    // be in place when the unknown number is met.
    ASSERT_EQ(modifyRecords({ changed(first, "Footings poured", 1'000'000'000), unknown }), -2101);
    EXPECT_EQ(recordDetails(m_kProject, first)->name, "Pour footings");
    EXPECT_EQ(integrityCheck(), "ok");
}

} // namespace
