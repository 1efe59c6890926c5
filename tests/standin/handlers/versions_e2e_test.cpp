// Versions through the module: creating one from the current plan, saving over it, the list,
// retrieving (records, texts and links come back as they were), renaming and deleting.

#include <QStringList>

#include <algorithm>

#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/version_record.h"
#include "tests/standin/standin_fixture.h"

namespace standintest {
namespace {

using ombrix::VersionRecord;

// Runs against a project of twelve records: the ten createProject submits, numbered 100001 to
// 100010, and the two added here. The helpers call the module with the admin's credentials and the
// project Alpha, so a test shows only names and values. A return of -406 is what these tests
// expect of a call that succeeded.
class VersionsTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        createProject("Alpha");
        m_first = submitTask("Alpha", "First");
        m_second = submitTask("Alpha", "Second");
    }

    // The call returns the count and fills the variant with the encoded records. Zero and a
    // negative refusal code both give an empty vector, so a test that must tell them apart passes
    // result.
    std::vector<VersionRecord> versions(int* result = nullptr)
    {
        com::Variant bytes(com::ByteArray{});
        const int count = ombrix()->GetVersionList("Alpha", adminId(), adminPassword(), &bytes);
        if (result)
            *result = count;
        if (count <= 0 || !bytes.bytes())
            return {};
        return ombrix::wire::decodeList<VersionRecord>(*bytes.bytes(), ombrix::wire::IntOrder::Host);
    }

    int create(const QString& name, const QString& description = "about it")
    {
        return ombrix()->CreateVersion("Alpha", adminId(), adminPassword(), name, description);
    }
    int save(const QString& name) { return ombrix()->SaveVersion("Alpha", adminId(), adminPassword(), name); }
    int retrieve(const QString& name) { return ombrix()->RetriveVersion("Alpha", adminId(), adminPassword(), name); }
    int rename(const QString& name, const QString& to)
    {
        return ombrix()->RenameVersion("Alpha", adminId(), adminPassword(), name, to);
    }
    int remove(const QString& name) { return ombrix()->DeleteVersion("Alpha", adminId(), adminPassword(), name); }

    // The number of links travels beside the encoded bytes, so both are taken from the same
    // vector. The records are encoded in host order, the order in which the fixture decodes lists
    // it gets from the module.
    int setLinks(const std::vector<ombrix::PredecessorRecord>& links)
    {
        com::Variant bytes(ombrix::wire::encodeList<ombrix::PredecessorRecord>(links, ombrix::wire::IntOrder::Host));
        return quorvex2()->SetPredecessorList(
            "Alpha", adminId(), adminPassword(), static_cast<int>(links.size()), &bytes);
    }

    // The closing 7 selects all three texts, so an empty string here overwrites the stored text
    // instead of leaving it alone.
    int writeTexts(int number, const QString& rep, const QString& res, const QString& ver)
    {
        return ombrix()->WriteReportInfo("Alpha", adminId(), adminPassword(), number, rep, res, ver, 7);
    }

    // A refused read is recorded by EXPECT, since ASSERT can't be used in a function that returns
    // a value; the strings are returned either way.
    QStringList texts(int number)
    {
        QString rep, res, ver;
        EXPECT_EQ(ombrix()->ReadReportDetails("Alpha", adminId(), adminPassword(), number, &rep, &res, &ver), -406);
        return { rep, res, ver };
    }

    std::vector<int> liveNumbers()
    {
        std::vector<int> numbers;
        for (const auto& r : listReports("Alpha"))
            numbers.push_back(r.recordNumber);
        return numbers;
    }

    // Makes task depend on one predecessor. The other slots keep the record's defaults.
    ombrix::PredecessorRecord link(int task, int predecessor)
    {
        ombrix::PredecessorRecord r;
        r.reportNo = task;
        r.predecessors[0] = predecessor;
        r.tail = std::string(4, '\0');
        return r;
    }

    // First gets 100011 and Second 100012, the numbers right after the ten of createProject.
    int m_first = 0;
    int m_second = 0;
};

TEST_F(VersionsTest, RetrieveBringsBackRecordsTextsAndLinks)
{
    ASSERT_EQ(ombrix()->ModifyCost("Alpha", adminId(), adminPassword(), m_first, "100.000"), -406);
    ASSERT_EQ(writeTexts(m_first, "report", "response", "verification"), -406);
    ASSERT_EQ(setLinks({ link(m_second, m_first) }), -406);
    // Both snapshots are taken after the set-up edits and just before the version is made, so they
    // are exactly what retrieving has to bring back.
    const auto before = listReports("Alpha");
    const auto linksBefore = predecessorList("Alpha");
    ASSERT_EQ(create("V1"), -406);

    // The plan changes every way a version covers.
    ASSERT_EQ(ombrix()->ModifyCost("Alpha", adminId(), adminPassword(), m_first, "250.000"), -406);
    // The response is emptied, not just altered: retrieving must put a text back where there is
    // none now.
    ASSERT_EQ(writeTexts(m_first, "changed", "", "x"), -406);
    ASSERT_EQ(ombrix()->DeleteReport("Alpha", adminId(), adminPassword(), m_second), -406);
    // The link is turned round, so first now waits for second. Retrieving must bring back the old
    // link and drop this one.
    ASSERT_EQ(setLinks({ link(m_first, m_second) }), -406);
    const int later = submitTask("Alpha", "Later");

    ASSERT_EQ(retrieve("V1"), -406);
    // Whole records are compared, so this covers the cost going back to 100.000 as well as the
    // deleted second record being live again.
    EXPECT_EQ(listReports("Alpha"), before);
    EXPECT_EQ(texts(m_first), (QStringList{ "report", "response", "verification" }));
    EXPECT_EQ(predecessorList("Alpha"), linksBefore);
    // The record made after the version is set aside, not lost, and its number is never given again.
    const std::vector<int> live = liveNumbers();
    // Undeleting the later record succeeds only if it is still stored, which is why its absence
    // from the list is checked first.
    EXPECT_EQ(std::count(live.begin(), live.end(), later), 0);
    EXPECT_EQ(ombrix()->UndelReport("Alpha", adminId(), adminPassword(), later), -406);
    EXPECT_GT(submitTask("Alpha", "Next"), later);
}

// Each stage has its own cost, so the final value tells which plan came back: the one from
// creation, the saved 7.000 or the unsaved 9.000.
TEST_F(VersionsTest, SaveReplacesTheVersionsPlan)
{
    ASSERT_EQ(create("V1"), -406);
    ASSERT_EQ(ombrix()->ModifyCost("Alpha", adminId(), adminPassword(), m_first, "7.000"), -406);
    ASSERT_EQ(save("V1"), -406);
    ASSERT_EQ(ombrix()->ModifyCost("Alpha", adminId(), adminPassword(), m_first, "9.000"), -406);
    ASSERT_EQ(retrieve("V1"), -406);
    // A missing record is replaced by a default one, so the test fails on the comparison instead
    // of reading an empty optional.
    EXPECT_EQ(recordDetails("Alpha", m_first).value_or(ombrix::TaskListRecord{}).cost, "7.000");
}

TEST_F(VersionsTest, ListRenameAndDelete)
{
    // Starting from -1 makes the 0 below proof that the call itself reported an empty list.
    int count = -1;
    EXPECT_TRUE(versions(&count).empty());
    EXPECT_EQ(count, 0);

    ASSERT_EQ(create("Baseline", "Baseline for the project"), -406);
    ASSERT_EQ(create("FifteenCharName", "a name filling its field"), -406);
    auto list = versions(&count);
    ASSERT_EQ(count, 2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "Baseline");
    EXPECT_EQ(list[0].description, "Baseline for the project");
    EXPECT_GT(list[0].created, 0);
    // Equality is allowed because a version that was only created may carry the same time in both
    // fields.
    EXPECT_GE(list[0].lastSaved, list[0].created);
    EXPECT_EQ(list[1].name, "FifteenCharName");

    // Renaming must keep the description and the place in the list, hence the checks on the same
    // index afterwards.
    ASSERT_EQ(rename("FifteenCharName", "Second"), -406);
    list = versions();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].name, "Second");
    EXPECT_EQ(list[1].description, "a name filling its field");

    ASSERT_EQ(remove("Baseline"), -406);
    list = versions();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "Second");
}

TEST_F(VersionsTest, RefusalsNameWhatIsWrong)
{
    ASSERT_EQ(create("V1"), -406);
    ASSERT_EQ(create("V2"), -406);
    struct Case {
        const char* what;
        int result;
        int expected;
    };
    // The calls run while this array is being built, in the order written, so a case sees the
    // effect of those above it. Creating v1 succeeds and adds a third version. The codes expected
    // are -322 for a name that isn't there, -323 for one already taken and -2404 for an empty one.
    const Case cases[] = {
        { "create a name that exists", create("V1"), -323 },
        { "names compare with case", create("v1"), -406 },
        { "create without a name", create(""), -2404 },
        { "save into a version that isn't there", save("V9"), -322 },
        { "retrieve one that isn't there", retrieve("V9"), -322 },
        { "rename one that isn't there", rename("V9", "V8"), -322 },
        { "rename onto another version", rename("V1", "V2"), -323 },
        { "rename to nothing", rename("V1", ""), -2404 },
        { "delete one that isn't there", remove("V9"), -322 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    // V1, V2 and v1 remain: the refused calls added, renamed and removed nothing.
    EXPECT_EQ(versions().size(), 3u);
}

// After emptying, the project numbers from the start again; a version's records coming back push
// the numbering past them, so a new record never takes a restored record's number.
TEST_F(VersionsTest, RetrieveAfterEmptyingKeepsNumbersApart)
{
    ASSERT_EQ(create("V1"), -406);
    ASSERT_EQ(ombrix()->EmptyProject("Alpha", adminId(), adminPassword()), -406);
    ASSERT_EQ(retrieve("V1"), -406);
    // The ten records of createProject plus First and Second.
    EXPECT_EQ(liveNumbers().size(), 12u);
    // The restored records reach 100012, so the next number must be 100013.
    EXPECT_EQ(submitTask("Alpha", "After"), m_second + 1);
}

} // namespace
} // namespace standintest
