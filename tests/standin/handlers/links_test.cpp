// Predecessor links: one task's links, and the project's set replaced whole.

#include "serverapi/wire/field_codec.h"
#include "tests/standin/standin_fixture.h"

namespace standintest {
namespace {

using ombrix::PredecessorRecord;

// Sets predecessor links through the module and reads them back, both for the whole project and
// for one task. This helper builds the records that are sent and also those expected back, while
// setList packs several of them for one call. The fixture must create the project and its five
// tasks first, since the tests take real task numbers from m_tasks. Predecessors fill the record's
// slots from the front in the order given, so the caller may not name more of them than the record
// has slots.
PredecessorRecord link(int task, std::initializer_list<int> predecessors)
{
    PredecessorRecord r;
    r.reportNo = task;
    std::size_t i = 0;
    for (const int p : predecessors)
        r.predecessors[i++] = p;
    r.tail = std::string(4, '\0');
    return r;
}

class LinksTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        createProject("Alpha");
        // The new project already holds placeholders 100001 to 100010, so m_tasks[0] is 100011 and
        // m_tasks[4] is 100015.
        for (int i = 0; i < 5; ++i)
            m_tasks.push_back(submitTask("Alpha", QStringLiteral("Task %1").arg(i)));
    }

    int setList(const std::vector<PredecessorRecord>& links)
    {
        com::Variant bytes(ombrix::wire::encodeList<PredecessorRecord>(links, ombrix::wire::IntOrder::Host));
        return quorvex2()->SetPredecessorList(
            "Alpha", adminId(), adminPassword(), static_cast<int>(links.size()), &bytes);
    }

    std::vector<int> m_tasks;
};

TEST_F(LinksTest, SetOfLinksIsReplacedWhole)
{
    const auto& t = m_tasks;
    const std::vector<PredecessorRecord> first{ link(t[1], { t[0] }), link(t[2], { t[0], t[1] }),
        link(t[4], { t[3] }) };
    ASSERT_EQ(setList(first), -406);
    int count = 0;
    EXPECT_EQ(predecessorList("Alpha", &count), first);
    // The count is of records, not of single links: these three records name four predecessors
    // between them.
    EXPECT_EQ(count, 3);

    // Only t[3] has links in this set, so a call that merged instead of replacing would still list
    // t[1], t[2] and t[4].
    const std::vector<PredecessorRecord> second{ link(t[3], { t[2], t[1], t[0] }) };
    ASSERT_EQ(setList(second), -406);
    EXPECT_EQ(predecessorList("Alpha"), second);
}

TEST_F(LinksTest, UnsoundSetIsRefusedAndTheOldOneStays)
{
    const auto& t = m_tasks;
    const std::vector<PredecessorRecord> good{ link(t[1], { t[0] }) };
    ASSERT_EQ(setList(good), -406);
    struct Case {
        const char* what;
        std::vector<PredecessorRecord> links;
    } cases[] = {
        { "a task of its own", { link(t[2], { t[2] }) } },
        { "an unknown predecessor", { link(t[3], { t[0] }), link(t[2], { 999999 }) } },
        { "an unknown task", { link(123, { t[0] }) } },
        { "predecessors of no task", { link(0, { t[0] }) } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(setList(c.links), -2403) << c.what;
        // Checked after each case, because the second one starts with a valid record: storing
        // records one at a time until the bad one would leave a link of t[3] here.
        EXPECT_EQ(predecessorList("Alpha"), good) << c.what;
    }
}

TEST_F(LinksTest, OneTasksLinks)
{
    const auto& t = m_tasks;
    com::Variant record(ombrix::wire::encode(link(t[0], { t[1], t[2] }), ombrix::wire::IntOrder::Host));
    // The task is the one the request names, whatever the record says.
    ASSERT_EQ(ombrix()->SetPredecessor("Alpha", adminId(), adminPassword(), t[3], &record), -406);

    com::Variant got(com::ByteArray{});
    ASSERT_EQ(ombrix()->GetPredecessor("Alpha", adminId(), adminPassword(), t[3], &got), -406);
    EXPECT_EQ(ombrix::wire::decode<PredecessorRecord>(*got.bytes(), ombrix::wire::IntOrder::Host),
        link(t[3], { t[1], t[2] }));
    ASSERT_EQ(ombrix()->GetPredecessor("Alpha", adminId(), adminPassword(), t[4], &got), -406);
    // A task without links is no error: the call succeeds and the record carries the task's number
    // with empty slots.
    EXPECT_EQ(ombrix::wire::decode<PredecessorRecord>(*got.bytes(), ombrix::wire::IntOrder::Host), link(t[4], {}));

    // Empty slots only: the task has no links any more.
    com::Variant none(ombrix::wire::encode(link(t[3], {}), ombrix::wire::IntOrder::Host));
    ASSERT_EQ(ombrix()->SetPredecessor("Alpha", adminId(), adminPassword(), t[3], &none), -406);
    EXPECT_TRUE(predecessorList("Alpha").empty());
}

} // namespace
} // namespace standintest
