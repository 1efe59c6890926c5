// The merge of the plan's outline: each side's moves and summaries, the ones to ask about, and the
// answers that undo a summary.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QHash>
#include <QString>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/model/open_project.h"
#include "core/session.h"
#include "planstore/outline_merge.h"
#include "planstore/plan_merge_rules.h"
#include "planstore/task_fields.h"
#include "tests/planstore/plan_merge_fixture.h"

namespace {

using dravik::CTaskRecord;
using dravik::OutlineMerge;
using namespace planstoretest;

// 1 Phase over 2 Build and 3 Test; 4 Ship after 2; 5 Close.
Plan basePlan()
{
    Plan plan{ task(1, "Phase"), task(2, "Build", 1), task(3, "Test", 1), task(4, "Ship"), task(5, "Close") };
    link(plan[3], 2);
    return plan;
}

// Each task as "number:level", with "s" for a summary.
std::string outline()
{
    std::string text;
    for (const CTaskRecord& t : tasks())
        text += (text.empty() ? "" : " ") + std::to_string(t.m_nTaskNo) + ":" + std::to_string(t.m_nLevel)
            + (t.m_bSummary ? "s" : "");
    return text;
}

// What one change says, by task number.
std::string describe(qsizetype pos, const OutlineMerge::Change& c)
{
    std::string text = std::to_string(tasks().at(pos).m_nTaskNo);
    if (!c.theirWords.isEmpty())
        text += " theirs: " + c.theirWords.toStdString();
    if (!c.myWords.isEmpty())
        text += " mine: " + c.myWords.toStdString();
    if (c.theirLevel >= 0)
        text += " their level " + std::to_string(c.theirLevel);
    if (c.myLinks)
        text += " my links";
    if (c.myResources)
        text += " my resources";
    for (std::size_t f = 0; f < dravik::kSavedFieldCount; ++f)
        if (c.theirFields.test(f))
            text += std::string(" their ") + dravik::taskField(dravik::SavedField(f)).name;
    if (c.theirLinks)
        text += " their links";
    if (c.theirResources)
        text += " their resources";
    if (c.myVersion)
        text += " my version";
    for (const auto& [q, level] : c.myLevels)
        text += " keeps " + std::to_string(tasks().at(q).m_nTaskNo) + ":" + std::to_string(level);
    return text;
}

std::vector<std::string> describe(const QHash<qsizetype, OutlineMerge::Change>& changes)
{
    std::vector<std::string> lines;
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
        lines.push_back(describe(it.key(), it.value()));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// This session moves the task to that level, as the plan window's indent does: which task is a
// summary follows.
void moveMine(int no, int level)
{
    tasks().edit(tasks().indexOfTaskNo(no))->m_nLevel = level;
    dravik::plan_merge_rules::markSummaries(tasks());
}

struct Case {
    const char* name;
    std::function<void()> mine;
    std::function<void(Plan&)> theirs;
    std::string outline; // after takeTheirs()
    std::vector<std::string> asked;
    bool theyMoved;
    std::vector<int> theirSummariesLeftPlain; // by task number
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class OutlineMergeTable : public PlanMergeTest, public testing::WithParamInterface<Case> { };

TEST_P(OutlineMergeTable, TakesWhatOnlyTheyMovedAndAsksAboutWhatCollides)
{
    const Case& c = GetParam();
    load(basePlan());
    Plan theirs = basePlan();
    c.theirs(theirs);
    serverHolds(theirs);
    c.mine();

    OutlineMerge merge(tasks(), m_theirs, dravik::session().userRole, dravik::session().userId);
    EXPECT_THAT(describe(merge.takeTheirs()), testing::ElementsAreArray(c.asked));
    EXPECT_EQ(outline(), c.outline);
    EXPECT_EQ(merge.theyMoved(), c.theyMoved);
    std::vector<int> leftPlain;
    for (const auto& [pos, task] : merge.theirSummariesLeftPlain())
        leftPlain.push_back(task.m_nTaskNo);
    EXPECT_EQ(leftPlain, c.theirSummariesLeftPlain);
}

const auto nothing = [] {};
const auto leaveTheirs = [](Plan&) {};

INSTANTIATE_TEST_SUITE_P(Cases, OutlineMergeTable,
    testing::Values(Case{ "NobodyMoved", nothing, leaveTheirs, "1:0s 2:1 3:1 4:0 5:0", {}, false, {} },
        Case{
            "TheyMovedATask", nothing, [](Plan& p) { in(p, 5).m_nLevel = 1; }, "1:0s 2:1 3:1 4:0s 5:1", {}, true, {} },
        Case{ "IMovedATask", [] { moveMine(5, 1); }, leaveTheirs, "1:0s 2:1 3:1 4:0s 5:1", {}, false, {} },
        Case{ "BothMovedItAlike", [] { moveMine(5, 1); }, [](Plan& p) { in(p, 5).m_nLevel = 1; },
            "1:0s 2:1 3:1 4:0s 5:1", {}, true, {} },
        Case{ "BothMovedOneTaskEachAnotherWay", [] { moveMine(5, 1); }, [](Plan& p) { in(p, 3).m_nLevel = 0; },
            "1:0s 2:1 3:0 4:0s 5:1", {}, true, {} },
        // Mine to the top, theirs under Build, which their move made a summary: the merged outline
        // leaves Build a plain task, their summary left plain.
        Case{ "BothMovedItToDifferentPlaces", [] { moveMine(3, 0); }, [](Plan& p) { in(p, 3).m_nLevel = 2; },
            "1:0s 2:1 3:0 4:0 5:0",
            { "3 theirs: now under task 2 \"Build\" mine: now at the top of the outline their level 2" }, true, { 2 } },
        Case{ "TheyMovedATaskIRenamed", [] { mine(3)->m_strName = QStringLiteral("Test it"); },
            [](Plan& p) { in(p, 3).m_nLevel = 0; }, "1:0s 2:1 3:0 4:0 5:0",
            { "3 theirs: now at the top of the outline" }, true, {} },
        Case{ "TheyMovedATaskILinked", [] { linkMine(3, 2); }, [](Plan& p) { in(p, 3).m_nLevel = 0; },
            "1:0s 2:1 3:0 4:0 5:0", { "3 theirs: now at the top of the outline my links" }, true, {} },
        Case{ "TheyMovedATaskIStaffed",
            [] {
                mine(3)->m_assignments.push_back({ QStringLiteral("erin"), 1, 0.0, false });
            },
            [](Plan& p) { in(p, 3).m_nLevel = 0; }, "1:0s 2:1 3:0 4:0 5:0",
            { "3 theirs: now at the top of the outline my resources" }, true, {} },
        // Their summary, my longer Build: asked with my version of it, and where keeping it puts Test.
        Case{ "TheyMadeASummaryIChanged", [] { mine(2)->m_strPlannedDays = QStringLiteral("4"); },
            [](Plan& p) { in(p, 3).m_nLevel = 2; }, "1:0s 2:1s 3:2 4:0 5:0",
            { "2 theirs: now a summary task, without predecessors and resources my version keeps 3:1" }, true, {} },
        Case{ "ISummedUpATaskTheyHandedOn", [] { moveMine(3, 2); },
            [](Plan& p) { in(p, 2).m_strOwner = QStringLiteral("bob"); }, "1:0s 2:1s 3:2 4:0 5:0",
            { "2 mine: now a summary task, without predecessors and resources their owner their resources" }, false,
            {} },
        Case{ "ISummedUpATaskTheyLinked", [] { moveMine(3, 2); }, [](Plan& p) { link(in(p, 2), 5); },
            "1:0s 2:1s 3:2 4:0 5:0", { "2 mine: now a summary task, without predecessors and resources their links" },
            false, {} },
        // A summary keeps its name: nothing to ask.
        Case{ "ISummedUpATaskTheyRenamed", [] { moveMine(3, 2); }, [](Plan& p) { in(p, 2).m_strName = "Build all"; },
            "1:0s 2:1s 3:2 4:0 5:0", {}, false, {} }),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class OutlineUndo : public PlanMergeTest { };

// At the user's word for the server's version, the task this session made a summary is a plain task
// again: the task moved under it goes back, the link to it this session dropped comes back, and it
// holds the server's resources (its owner is one of the fields the answer takes).
TEST_F(OutlineUndo, UndoingMySummaryPutsBackTheTaskAsTheServerHoldsIt)
{
    load(basePlan());
    Plan theirs = basePlan();
    in(theirs, 2).m_strOwner = QStringLiteral("bob");
    serverHolds(theirs);
    moveMine(3, 2);
    mine(4)->m_preds = dravik::TaskPredecessors(); // a summary is no predecessor
    ASSERT_THAT(picture(), testing::Contains("2 Build L1 summary 2d 3..4"));

    OutlineMerge merge(tasks(), m_theirs, dravik::session().userRole, dravik::session().userId);
    const auto asked = merge.takeTheirs();
    ASSERT_EQ(asked.size(), 1);
    merge.undoMySummary(asked.begin().key());
    EXPECT_THAT(picture(),
        testing::ElementsAre("1 Phase L0 summary 2d 1..2", "2 Build L1 2d 3..4 with bob*", "3 Test L1 2d 5..6",
            "4 Ship L0 2d 7..8 after 2", "5 Close L0 2d 9..10"));
}

// At the user's word for this session's version, the task the other session made a summary is this
// session's plain task again: the task moved under it goes back, and the link to it the other
// session dropped is this session's to write.
TEST_F(OutlineUndo, UndoingTheirSummaryKeepsMyTaskAndMyLinkToIt)
{
    load(basePlan());
    Plan theirs = basePlan();
    in(theirs, 3).m_nLevel = 2;
    in(theirs, 4).m_preds = dravik::TaskPredecessors();
    serverHolds(theirs);
    mine(2)->m_strPlannedDays = QStringLiteral("4");
    mine(2)->m_tPlannedEnd = day(6);

    OutlineMerge merge(tasks(), m_theirs, dravik::session().userRole, dravik::session().userId);
    const auto asked = merge.takeTheirs();
    ASSERT_EQ(asked.size(), 1);
    const OutlineMerge::Change& change = asked.begin().value();
    ASSERT_TRUE(change.myVersion);
    EXPECT_EQ(outline(), "1:0s 2:1s 3:2 4:0 5:0");
    merge.undoTheirSummary(asked.begin().key(), *change.myVersion, change.myLevels);
    EXPECT_THAT(picture(),
        testing::ElementsAre("1 Phase L0 summary 2d 1..2", "2 Build L1 4d 3..6", "3 Test L1 2d 5..6",
            "4 Ship L0 2d 7..8 after 2", "5 Close L0 2d 9..10"));
    // Ship's link to Build is no longer held as the server's: the save writes it.
    const CTaskRecord& ship = tasks().at(tasks().indexOfTaskNo(4));
    EXPECT_THAT(ship.m_basePredReports, testing::Not(testing::Contains(kReportBase + 2)));
}

} // namespace
