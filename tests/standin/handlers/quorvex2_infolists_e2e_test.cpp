// Information lists, ODBC settings, next status values and XML uploads through the second
// interface, end to end.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "quorvex2_e2e_fixture.h"
#include "serverapi/wire/bytes.h"
#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/info_list_record.h"
#include "serverapi/wire/odbc_conf_record.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr com::DISPID kReadODBCConfSettings = 32;
constexpr com::DISPID kWriteODBCConfSettings = 33;
constexpr com::DISPID kReadNextStatusValues = 34;
constexpr com::DISPID kImportXML = 35;
constexpr com::DISPID kSetInfoList = 38;
constexpr com::DISPID kGetInfoList = 39;
constexpr com::DISPID kRemoveInfoList = 40;
constexpr com::DISPID kModifyInfoList = 41;

constexpr int kOk = -406;
constexpr int kNameNotPresent = -309;

// An entry as the caller holds it: list type and report number in the machine's order.
ombrix::InfoListRecord entry(std::int32_t type, std::int32_t reportNo, const std::string& payload)
{
    ombrix::InfoListRecord e;
    e.first = type;
    e.second = reportNo;
    e.payload = payload;
    return e;
}

class Quorvex2InfoLists : public standintest::Quorvex2Test {
protected:
    void SetUp() override
    {
        Quorvex2Test::SetUp();
        createProject(m_kProject);
    }

    int send(com::DISPID member, const std::vector<ombrix::InfoListRecord>& entries) const
    {
        // The array goes in by reference, so it needs a named local that lives until the call
        // returns.
        com::Variant array(ombrix::wire::encodeList<ombrix::InfoListRecord>(entries, ombrix::wire::IntOrder::Host));
        const auto count = com::Variant(static_cast<std::int32_t>(entries.size()));
        // The two members take the same pair in opposite orders: count then array for
        // kSetInfoList, array then count for the other. A member added to this helper gets the
        // second order unless it is named here.
        if (member == kSetInfoList)
            return call(member, adminArgs(m_kProject, { count, com::Variant::byRef(&array) }));
        return call(member, adminArgs(m_kProject, { com::Variant::byRef(&array), count }));
    }

    struct Got {
        int result = 0;
        com::ByteArray bytes;
    };
    Got get(std::int32_t flag, std::int32_t type, std::int32_t reportNo) const
    {
        com::Variant list(com::ByteArray{});
        Got g;
        g.result = call(kGetInfoList,
            adminArgs(m_kProject,
                { com::Variant(flag), com::Variant(type), com::Variant(reportNo), com::Variant::byRef(&list) }));
        // The copy is made only if the variant still holds a byte array; otherwise bytes stays
        // empty and the result alone tells what happened.
        if (list.bytes())
            g.bytes = *list.bytes();
        return g;
    }
    int remove(std::int32_t flag, std::int32_t type, std::int32_t reportNo) const
    {
        return call(
            kRemoveInfoList, adminArgs(m_kProject, { com::Variant(flag), com::Variant(type), com::Variant(reportNo) }));
    }

    const QString m_kProject = QStringLiteral("Bridge");
};

// Entries come back exactly as they travel: their two integers in network order.
TEST_F(Quorvex2InfoLists, ListsAreSetReadChangedAndRemoved)
{
    // Three entries with three different keys: two share a type and two share a report number, so
    // a selection that ignored either part of the key would show up in the counts below.
    ASSERT_EQ(send(kSetInfoList,
                  { entry(7, 100011, "first"), entry(7, 100012, "other record"), entry(8, 100011, "other type") }),
        kOk);
    // The key 7/100011 is set a second time. Setting adds and does not replace, which is why two
    // entries come back for it below, in the order they were sent.
    ASSERT_EQ(send(kSetInfoList, { entry(7, 100011, "second") }), kOk);

    // Flag 0 selects by both type and report number, and the result is the number of entries
    // found, not kOk.
    const Got one = get(0, 7, 100011);
    ASSERT_EQ(one.result, 2);
    ASSERT_EQ(one.bytes.size(), 2 * ombrix::InfoListRecord::kSize);
    // The entries were sent in the machine's order, so on a little-endian machine these bytes show
    // a conversion on the way: 7 left as sent would begin 07 00 00 00.
    const std::uint8_t head[] = { 0, 0, 0, 7, 0, 0x01, 0x86, 0xAB }; // 7 and 100011, big-endian
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), one.bytes.begin()));
    const auto entries = ombrix::wire::decodeList<ombrix::InfoListRecord>(one.bytes);
    // Only the leading characters are compared, so whatever the decoded payload carries after the
    // text does not matter here.
    EXPECT_EQ(entries[0].payload.substr(0, 5), "first");
    EXPECT_EQ(entries[1].payload.substr(0, 6), "second");
    // Any other flag takes every list of the type.
    EXPECT_EQ(get(1, 7, 0).result, 3);

    // A change replaces the lists its entries name.
    ASSERT_EQ(send(kModifyInfoList, { entry(7, 100011, "replaced") }), kOk);
    const auto replaced = ombrix::wire::decodeList<ombrix::InfoListRecord>(get(0, 7, 100011).bytes);
    // Both earlier entries of 7/100011 are gone and the single new one stands in their place;
    // 7/100012 was not named and so stays.
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].payload.substr(0, 8), "replaced");
    EXPECT_EQ(get(0, 7, 100012).result, 1);

    EXPECT_EQ(remove(0, 7, 100011), kOk);
    EXPECT_EQ(get(0, 7, 100011).result, 0);
    // The same removal again finds nothing, which is reported as kNameNotPresent, while reading
    // the same key just gave a plain 0.
    EXPECT_EQ(remove(0, 7, 100011), kNameNotPresent);
    // Flag 1 clears what is left of type 7, here the entry for 100012, although the report number
    // passed is 0.
    EXPECT_EQ(remove(1, 7, 0), kOk);
    EXPECT_EQ(get(1, 7, 0).result, 0);
    // Type 8 under the same report number survives both removals.
    EXPECT_EQ(get(0, 8, 100011).result, 1);
}

TEST_F(Quorvex2InfoLists, OdbcSettingsRoundTrip)
{
    com::Variant out(com::ByteArray{});
    ASSERT_EQ(call(kReadODBCConfSettings, adminArgs(m_kProject, { com::Variant::byRef(&out) })), kOk);
    ASSERT_TRUE(out.bytes());
    // Reading before any write succeeds and gives a block of full size, all zeros, so kOk does not
    // prove that settings were stored.
    EXPECT_EQ(*out.bytes(), com::ByteArray(ombrix::OdbcConfRecord::kSize, 0)); // never written

    ombrix::OdbcConfRecord conf;
    // Four different bytes make a wrong byte order visible: swapped, the value would read
    // 0x04030201.
    conf.value = 0x01020304;
    // The last two texts probe the edges of their fields: the three trailing spaces of the second
    // are gone when read back, and of the 40 characters of the third only 32 return.
    conf.texts = { "PlanningDSN", "planner   ", std::string(40, 'p') };
    conf.flag = 'Y';
    com::ByteArray block(ombrix::OdbcConfRecord::kSize);
    // encodeInto fills a buffer it is given, so the block has to have the full record size
    // beforehand.
    ombrix::wire::encodeInto(conf, block, ombrix::wire::IntOrder::Host);
    ASSERT_EQ(call(kWriteODBCConfSettings, adminArgs(m_kProject, { com::Variant(block) })), kOk);

    com::Variant back(com::ByteArray{});
    ASSERT_EQ(call(kReadODBCConfSettings, adminArgs(m_kProject, { com::Variant::byRef(&back) })), kOk);
    ASSERT_TRUE(back.bytes());
    ASSERT_EQ(back.bytes()->size(), ombrix::OdbcConfRecord::kSize);
    const auto read = ombrix::wire::decode<ombrix::OdbcConfRecord>(*back.bytes(), ombrix::wire::IntOrder::Host);
    EXPECT_EQ(read.value, 0x01020304);
    EXPECT_EQ(read.texts[0], "PlanningDSN");
    EXPECT_EQ(read.texts[1], "planner");
    EXPECT_EQ(read.texts[2], std::string(32, 'p'));
    EXPECT_EQ(read.flag, 'Y');
}

TEST_F(Quorvex2InfoLists, NextStatusValuesFollowTheRecordsStatus)
{
    const int task = submitTask(m_kProject, "Pour footings");
    // Starting from the stored record means the modification below changes nothing but the two
    // statuses. The dereference relies on the task just submitted being found.
    ombrix::TaskListRecord r = *recordDetails(m_kProject, task);
    // A status is one character counted up from '0', so 15 becomes 48 + 15 = 63, the character
    // '?'.
    r.status = '0' + 15; // "Awaiting Data"
    r.reviewStatus = '1'; // "Under Review"
    const com::ByteArray empty(ombrix::TaskListRecord::kSize);
    com::Variant record(empty);
    // The encoding goes straight into the bytes the variant already holds, which is why the
    // variant was first built from a buffer of full size.
    ombrix::wire::encodeInto(r, *record.bytes(), ombrix::wire::IntOrder::Host);
    ASSERT_EQ(ombrix()->ModifyRecord(m_kProject, adminId(), adminPassword(), task, record), kOk);

    struct Case {
        const char* type;
        int result;
        std::string values;
    };
    // The statuses stored above decide the expected values, so a change to either one means new
    // strings here. Type 5 is refused and must leave the output alone.
    const Case cases[] = {
        { "1", kOk, "\x40\x41\x42\x43" }, // statuses 16 to 19 as '0' + n
        { "2", kOk, "23" }, // failed or passed
        { "5", -2107, "untouched" },
    };
    for (const Case& c : cases) {
        // Set afresh for each case, so that a refused type cannot pass by showing the values of
        // the case before it.
        std::string values = "untouched";
        EXPECT_EQ(
            call(kReadNextStatusValues,
                adminArgs(m_kProject,
                    { com::Variant(static_cast<std::int32_t>(task)), text(c.type), com::Variant::byRef(&values) })),
            c.result)
            << c.type;
        EXPECT_EQ(values, c.values) << c.type;
    }
}

TEST_F(Quorvex2InfoLists, AnXmlUploadIsKeptWithItsOptions)
{
    testsupport::TempDir dir;
    const std::string document = "<?xml version=\"1.0\"?>\n<plan><task id=\"1\"/></plan>\n";
    // The stream is a temporary that closes at the end of this statement, so the whole document is
    // on disk before the upload reads it. Binary mode keeps the line ends as written, which the
    // length check below depends on.
    std::ofstream(dir.file("plan.xml"), std::ios::binary) << document;
    ASSERT_EQ(
        call(kImportXML,
            adminArgs(m_kProject,
                { text(dir.file("plan.xml").c_str()), com::Variant(std::int32_t{ 1 }), com::Variant(std::int32_t{ 2 }),
                    com::Variant(std::int32_t{ 3 }), com::Variant(std::int32_t{ 1 }) })),
        kOk);
    // The stored value is the four-byte option word followed by the document unchanged: 50
    // characters give 54 bytes.
    EXPECT_EQ(queryNumber("SELECT length(data) FROM keyed_values WHERE key = 'xml-import'"),
        static_cast<std::int64_t>(4 + document.size()));
    // The option word: user 1, report 4 (the third value), record 2, project 1.
    EXPECT_EQ(queryNumber("SELECT hex(substr(data, 1, 4)) = '00001421' FROM keyed_values WHERE key = 'xml-import'"), 1);
}

} // namespace
