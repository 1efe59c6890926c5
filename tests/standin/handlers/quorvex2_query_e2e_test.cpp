// The range query with each record's texts through the second interface, end to end.
#include <gtest/gtest.h>

#include <string>

#include "quorvex2_e2e_fixture.h"
#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/report_record.h"
#include "serverapi/wire/task_list_record.h"

namespace {

constexpr com::DISPID kQueryWithDetails = 42;
constexpr int kOk = -406;

class Quorvex2Query : public standintest::Quorvex2Test {
protected:
    void SetUp() override
    {
        Quorvex2Test::SetUp();
        createProject(m_kProject);
    }

    // A bound as the caller holds it: a request record with its integers in the machine's order.
    static com::Variant bound(const ombrix::ReportRecord& r)
    {
        // Sized to the whole record first, because encodeInto writes into the buffer it is given.
        com::ByteArray bytes(ombrix::ReportRecord::kSize);
        ombrix::wire::encodeInto(r, bytes, ombrix::wire::IntOrder::Host);
        return com::Variant(std::move(bytes));
    }

    // The three text arrays run parallel to records: the texts at index i belong to the record at
    // index i.
    struct Answer {
        int result = 0;
        std::vector<ombrix::TaskListRecord> records;
        com::BstrArray rep, res, ver;
    };
    Answer query(const ombrix::ReportRecord& low, const ombrix::ReportRecord& high) const
    {
        // Each output starts as an empty array of the type expected back, and the results are
        // copied out only where the variant still holds that type.
        com::Variant list(com::ByteArray{});
        com::Variant rep(com::BstrArray{});
        com::Variant res(com::BstrArray{});
        com::Variant ver(com::BstrArray{});
        Answer a;
        a.result = call(kQueryWithDetails,
            adminArgs(m_kProject,
                { bound(low), bound(high), com::Variant::byRef(&list), com::Variant::byRef(&rep),
                    com::Variant::byRef(&res), com::Variant::byRef(&ver) }));
        if (list.bytes())
            a.records = ombrix::wire::decodeList<ombrix::TaskListRecord>(*list.bytes(), ombrix::wire::IntOrder::Host);
        if (rep.bstrs())
            a.rep = *rep.bstrs();
        if (res.bstrs())
            a.res = *res.bstrs();
        if (ver.bstrs())
            a.ver = *ver.bstrs();
        return a;
    }

    const QString m_kProject = QStringLiteral("Bridge");
};

TEST_F(Quorvex2Query, MatchingRecordsComeWithTheirThreeTexts)
{
    const int footings = submitTask(m_kProject, "Pour footings", "Footings report");
    // Lies within the range of record numbers but fails the description pattern, so it shows that
    // both conditions have to hold.
    submitTask(m_kProject, "Set piers", "Piers report");
    // Submitted without a report text and never written to afterwards, so all three of its texts
    // are empty.
    const int deck = submitTask(m_kProject, "Pour deck", "");
    // Adds the second and third texts after submission. The first is passed empty, yet "Footings
    // report" is still read back below, so an empty text leaves the stored one in place.
    ASSERT_EQ(ombrix()->WriteReportInfo(m_kProject, adminId(), adminPassword(), footings, "", "Formwork checked",
                  "Passed by the engineer", 6),
        kOk);

    ombrix::ReportRecord low;
    // The lower bound carries both conditions: the first record number wanted, which keeps the
    // placeholders out, and the pattern. "Pour*" takes "Pour footings" and "Pour deck" but not
    // "Set piers".
    low.recordNumber = 100011;
    low.description = "Pour*";
    ombrix::ReportRecord high; // no upper record number: open upwards
    const Answer a = query(low, high);
    ASSERT_EQ(a.result, kOk);
    ASSERT_EQ(a.records.size(), 2u);
    EXPECT_EQ(a.records[0].recordNumber, footings);
    EXPECT_EQ(a.records[0].name, "Pour footings");
    EXPECT_EQ(a.records[1].recordNumber, deck);
    // The sizes are asserted before any indexing, so a short array ends the test here and is not
    // read past its end.
    ASSERT_EQ(a.rep.size(), 2u);
    ASSERT_EQ(a.res.size(), 2u);
    ASSERT_EQ(a.ver.size(), 2u);
    EXPECT_EQ(a.rep[0], "Footings report");
    EXPECT_EQ(a.res[0], "Formwork checked");
    EXPECT_EQ(a.ver[0], "Passed by the engineer");
    // Missing texts come back as empty strings and are not left out; otherwise the arrays would no
    // longer line up with the records.
    EXPECT_EQ(a.rep[1], "");
    EXPECT_EQ(a.res[1], "");
    EXPECT_EQ(a.ver[1], "");
}

TEST_F(Quorvex2Query, NoMatchGivesEmptyListsAndTheFinalResult)
{
    ombrix::ReportRecord low;
    low.recordNumber = 100011; // only the placeholders exist
    // Nothing was submitted in this test, so no record reaches the lower bound, and the default
    // record leaves the upper end open.
    const Answer a = query(low, ombrix::ReportRecord{});
    // Finding nothing is not an error: the result is the same kOk as for a match, and only the
    // empty lists tell the difference.
    EXPECT_EQ(a.result, kOk);
    EXPECT_TRUE(a.records.empty());
    EXPECT_TRUE(a.rep.empty());
    EXPECT_TRUE(a.ver.empty());
}

} // namespace
