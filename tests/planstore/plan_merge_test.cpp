// The merge of a plan at its save, rule by rule: what each side changed of the base since this
// session loaded it, what the merged plan holds, and what the user is asked about.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/model/open_project.h"
#include "core/model/schedule_upkeep.h"
#include "core/session.h"
#include "planstore/plan_conflict.h"
#include "planstore/plan_merge.h"
#include "planstore/task_fields.h"
#include "tests/planstore/plan_merge_fixture.h"

namespace {

using dravik::CTaskRecord;
using dravik::PlanConflict;
using namespace planstoretest;

// 1 Design, owned by ann; 2 Build after it; 3 Test after Build; 4 Ship.
Plan basePlan()
{
    // The dates come out as 1..2, 3..4, 5..6 and 7..8, so each link already holds and loading has
    // no reason to move a task.
    Plan plan{ task(1, "Design"), task(2, "Build"), task(3, "Test"), task(4, "Ship") };
    // Set before assign, which compares with it: that gives ann's line the owner flag, shown as
    // the star in kDesign.
    plan[0].m_strOwner = QStringLiteral("ann");
    assign(plan[0], "ann");
    link(plan[1], 1);
    link(plan[2], 2);
    return plan;
}

// A conflict as the question names it, by task number.
std::string describe(const PlanConflict& c)
{
    // Indexed by the conflict's kind, so the texts have to stand in the order of the enumerators'
    // values.
    static const char* const kinds[] = { "both changed", "deleted there", "deleted here" };
    // Report number 100014 less the base of 100010 reads as task 4.
    std::string text = std::string(kinds[c.kind]) + " " + std::to_string(c.reportNo - kReportBase) + ":";
    // The fields follow the order of SavedField, not the order in which they were changed;
    // expected texts such as "duration end" depend on it.
    for (std::size_t f = 0; f < dravik::kSavedFieldCount; ++f)
        if (c.fields.test(f))
            text += std::string(" ") + dravik::taskField(dravik::SavedField(f)).name;
    for (const QString& r : c.resources)
        text += " resource " + r.toStdString();
    if (c.myLinksChanged)
        text += " my links";
    if (c.myResourcesChanged)
        text += " my resources";
    if (!c.theirPlace.isEmpty())
        text += " their place";
    if (!c.myPlace.isEmpty())
        text += " my place";
    return text;
}

// This session's longer task, with its successors moved after it as the plan window moves them.
void lengthenMine(int no, int lastDay)
{
    dravik::CScheduleUpkeep upkeep(tasks(), dravik::openProject().workCalendar());
    // Handed from the date edit to the rescheduling, so ApplyDateEdit has to run first.
    qsizetype pos = -1;
    upkeep.ApplyDateEdit(no, dravik::CScheduleUpkeep::DateColumn::End, day(lastDay), pos);
    upkeep.RescheduleSuccessors(pos);
}

// A task of a plan written as tasks at other days.
void dated(CTaskRecord& t, int first, int last)
{
    t.m_tPlannedStart = day(first);
    t.m_tPlannedEnd = day(last);
    // Both ends count, weekends too: days 3 to 5 give 5 - 3 + 1 = 3.
    t.m_strPlannedDays = QString::number(last - first + 1);
}

// One row of a table. mine changes the open project, theirs changes a copy of the base plan that
// is then stored on the server. asked and merged are compared whole and in order, so an empty
// asked means that no question may come up.
struct Case {
    // Also the suffix of the test's name, so it has to be unique within its suite and made of
    // letters, digits or underscores.
    const char* name;
    std::function<void()> mine;
    std::function<void(Plan&)> theirs;
    std::vector<std::string> asked;
    bool keepMine; // the answer, when something is asked
    std::vector<std::string> merged;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Case's namespace;
// without it a failing row would print as raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture already brings testing::Test, so only the parameter interface is added;
// TestWithParam would bring a second Test base.
class PlanMergeTable : public PlanMergeTest, public testing::WithParamInterface<Case> {
protected:
    // One round of a save's merge: what it asks, then the plan settled at the answer in the project's place.
    std::vector<std::string> mergeRound(bool keepMine)
    {
        dravik::PlanMerge merge(dravik::openProject(), dravik::session().userRole, dravik::session().userId, m_theirs);
        // The other session's changes go in first; what comes back is only what the merge could
        // not decide alone.
        const QList<PlanConflict> conflicts = merge.takeTheirs();
        std::vector<std::string> asked;
        for (const PlanConflict& c : conflicts)
            asked.push_back(describe(c));
        // Without conflicts this passes false whatever the row says, so keepMine counts only in
        // rows that ask something.
        merge.settle(!conflicts.isEmpty() && keepMine);
        // Puts the merged plan into the open project, which is where picture reads it.
        merge.takeResult().plan->swapInto(dravik::openProject());
        return asked;
    }
};

// load comes first, since serverHolds compares with the loaded records and mine edits the loaded
// tasks. The merge runs inside the first expectation and changes the project, so the picture has
// to be compared after it. Both checks are non-fatal, so a wrong question still lets the merged
// plan be shown.
TEST_P(PlanMergeTable, KeepsWhatOneSideChangedAndAsksAboutTheRest)
{
    const Case& c = GetParam();
    load(basePlan());
    Plan theirs = basePlan();
    c.theirs(theirs);
    serverHolds(theirs);
    c.mine();
    EXPECT_THAT(mergeRound(c.keepMine), testing::ElementsAreArray(c.asked));
    EXPECT_THAT(picture(), testing::ElementsAreArray(c.merged));
}

const auto nothing = [] {};
const auto leaveTheirs = [](Plan&) {};
constexpr bool kMine = true;
constexpr bool kTheirs = false;

// The plan as loaded, line by line.
const char* const kDesign = "1 Design L0 2d 1..2 owner ann with ann*";
const char* const kBuild = "2 Build L0 2d 3..4 after 1";
const char* const kTest = "3 Test L0 2d 5..6 after 2";
const char* const kShip = "4 Ship L0 2d 7..8";

// Fields are merged one at a time. A change by one side goes through, the same change by both
// needs no question, and changes to different fields combine. Only two different values for the
// same field are asked about: "Ship now" against "Ship it" gives "both changed 4: name", and the
// answer picks the name.
INSTANTIATE_TEST_SUITE_P(Fields, PlanMergeTable,
    testing::Values(Case{ "NobodyChanged", nothing, leaveTheirs, {}, kTheirs, { kDesign, kBuild, kTest, kShip } },
        Case{ "TheyRenamed", nothing, [](Plan& p) { in(p, 4).m_strName = "Ship it"; }, {}, kTheirs,
            { kDesign, kBuild, kTest, "4 Ship it L0 2d 7..8" } },
        Case{ "IRenamed", [] { mine(4)->m_strName = "Ship now"; }, leaveTheirs, {}, kTheirs,
            { kDesign, kBuild, kTest, "4 Ship now L0 2d 7..8" } },
        Case{ "BothRenamedAlike", [] { mine(4)->m_strName = "Ship it"; },
            [](Plan& p) { in(p, 4).m_strName = "Ship it"; }, {}, kTheirs,
            { kDesign, kBuild, kTest, "4 Ship it L0 2d 7..8" } },
        Case{ "TheyRenamedIRaisedItsPriority", [] { mine(4)->m_nPriority = 1; },
            [](Plan& p) { in(p, 4).m_strName = "Ship it"; }, {}, kTheirs,
            { kDesign, kBuild, kTest, "4 Ship it L0 2d 7..8" } },
        Case{ "BothRenamedApartTheirsKept", [] { mine(4)->m_strName = "Ship now"; },
            [](Plan& p) { in(p, 4).m_strName = "Ship it"; }, { "both changed 4: name" }, kTheirs,
            { kDesign, kBuild, kTest, "4 Ship it L0 2d 7..8" } },
        Case{ "BothRenamedApartMineKept", [] { mine(4)->m_strName = "Ship now"; },
            [](Plan& p) { in(p, 4).m_strName = "Ship it"; }, { "both changed 4: name" }, kMine,
            { kDesign, kBuild, kTest, "4 Ship now L0 2d 7..8" } }),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Links are merged singly, not as one field: this session's 1 and the other's 3 both end up on
// task 4 without a question, and a link removed there does not disturb one added here. Ship keeps
// 7..8 when linked to Test, because Test ends on day 6.
INSTANTIATE_TEST_SUITE_P(Links, PlanMergeTable,
    testing::Values(Case{ "TheyLinked", nothing, [](Plan& p) { link(in(p, 4), 3); }, {}, kTheirs,
                        { kDesign, kBuild, kTest, "4 Ship L0 2d 7..8 after 3" } },
        Case{ "ILinked", [] { linkMine(4, 3); }, leaveTheirs, {}, kTheirs,
            { kDesign, kBuild, kTest, "4 Ship L0 2d 7..8 after 3" } },
        Case{ "BothLinkedOneTaskToOthers", [] { linkMine(4, 1); }, [](Plan& p) { link(in(p, 4), 3); }, {}, kTheirs,
            { kDesign, kBuild, kTest, "4 Ship L0 2d 7..8 after 1 3" } },
        Case{ "TheyUnlinkedOneILinkedAnother", [] { linkMine(4, 3); },
            [](Plan& p) { in(p, 3).m_preds = dravik::TaskPredecessors(); }, {}, kTheirs,
            { kDesign, kBuild, "3 Test L0 2d 5..6", "4 Ship L0 2d 7..8 after 3" } }),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Resource lines are matched by resource. Different additions both stay, the other session's ahead
// of this one's, hence "erin dave". Two changes to the same line are asked about by the resource's
// name. Units are not in the picture, so the units row expects the unchanged kDesign.
INSTANTIATE_TEST_SUITE_P(Assignments, PlanMergeTable,
    testing::Values(Case{ "TheyAssigned", nothing, [](Plan& p) { assign(in(p, 2), "erin"); }, {}, kTheirs,
                        { kDesign, "2 Build L0 2d 3..4 after 1 with erin", kTest, kShip } },
        Case{ "BothAssignedOthers",
            [] {
                // The flag is false because Build has no owner; ann owns only Design.
                mine(2)->m_assignments.push_back({ QStringLiteral("dave"), 1, 0.0, false });
            },
            [](Plan& p) { assign(in(p, 2), "erin"); }, {}, kTheirs,
            { kDesign, "2 Build L0 2d 3..4 after 1 with erin dave", kTest, kShip } },
        Case{ "BothSetTheUnitsApartTheirsKept", [] { mine(1)->m_assignments[0].m_nUnits = 2; },
            [](Plan& p) { in(p, 1).m_assignments[0].m_nUnits = 3; }, { "both changed 1: resource ann" }, kTheirs,
            { kDesign, kBuild, kTest, kShip } },
        Case{ "TheyHandedItOn", nothing,
            [](Plan& p) {
                // Handing on takes both steps: the new owner, and a list in which bob's flagged
                // line replaces ann's.
                in(p, 1).m_strOwner = QStringLiteral("bob");
                in(p, 1).m_assignments = { { QStringLiteral("bob"), 1, 0.0, true } };
            },
            {}, kTheirs, { "1 Design L0 2d 1..2 owner bob with bob*", kBuild, kTest, kShip } },
        Case{ "BothHandedItOnApartMineKept",
            [] {
                // Both sides drop ann's line, so its removal raises no question; only the owner is
                // in dispute. With this session's answer carol gets the star, and bob's line stays
                // without one.
                mine(1)->m_strOwner = QStringLiteral("carol");
                mine(1)->m_assignments = { { QStringLiteral("carol"), 1, 0.0, true } };
            },
            [](Plan& p) {
                in(p, 1).m_strOwner = QStringLiteral("bob");
                in(p, 1).m_assignments = { { QStringLiteral("bob"), 1, 0.0, true } };
            },
            // Bob's line is the other session's addition, kept beside this session's owner.
            { "both changed 1: owner" }, kMine,
            { "1 Design L0 2d 1..2 owner carol with bob carol*", kBuild, kTest, kShip } }),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Ship at level 1 makes Test a summary, whose dates then come from Ship: 5..6 becomes 7..8. A
// summary ends up without predecessors: this first row leaves Test's link to Build in the other
// session's plan, and the merged line still shows none.
INSTANTIATE_TEST_SUITE_P(Outline, PlanMergeTable,
    testing::Values(Case{ "TheyMovedATask", nothing, [](Plan& p) { in(p, 4).m_nLevel = 1; }, {}, kTheirs,
                        { kDesign, kBuild, "3 Test L0 summary 2d 7..8", "4 Ship L1 2d 7..8" } },
        Case{ "TheyMovedATaskIRenamedTheirsKept", [] { mine(4)->m_strName = "Ship now"; },
            [](Plan& p) {
                // A move alone goes through, as in the row above; it is asked about here because
                // this session renamed the same task. The text then names both the field and
                // "their place".
                in(p, 4).m_nLevel = 1;
                in(p, 3).m_preds = dravik::TaskPredecessors();
            },
            { "both changed 4: name their place" }, kTheirs,
            { kDesign, kBuild, "3 Test L0 summary 2d 7..8", "4 Ship L1 2d 7..8" } },
        Case{ "TheyMovedATaskIRenamedMineKept", [] { mine(4)->m_strName = "Ship now"; },
            [](Plan& p) {
                // Keeping this session's side keeps its name but does not undo the move: the
                // merged line reads "Ship now" and still L1.
                in(p, 4).m_nLevel = 1;
                in(p, 3).m_preds = dravik::TaskPredecessors();
            },
            { "both changed 4: name their place" }, kMine,
            { kDesign, kBuild, "3 Test L0 summary 2d 7..8", "4 Ship now L1 2d 7..8" } }),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A delete goes through when the other side left the task alone, and is asked about when the other
// side changed it. The text says where the task was deleted and which fields the other side
// changed. Keeping the deleting side's answer leaves the task out, and the other answer brings it
// back with the new name. Ship is used because no task links to it, so the remaining lines stay as
// loaded.
INSTANTIATE_TEST_SUITE_P(Deletes, PlanMergeTable,
    testing::Values(Case{ "TheyDeletedOneILeftAlone", nothing, [](Plan& p) { p.pop_back(); }, {}, kTheirs,
                        { kDesign, kBuild, kTest } },
        Case{ "TheyDeletedOneIRenamedTheirsKept", [] { mine(4)->m_strName = "Ship now"; },
            [](Plan& p) { p.pop_back(); }, { "deleted there 4: name" }, kTheirs, { kDesign, kBuild, kTest } },
        Case{ "TheyDeletedOneIRenamedMineKept", [] { mine(4)->m_strName = "Ship now"; }, [](Plan& p) { p.pop_back(); },
            { "deleted there 4: name" }, kMine, { kDesign, kBuild, kTest, "4 Ship now L0 2d 7..8" } },
        Case{ "IDeletedOneTheyLeftAlone", [] { deleteMine(4); }, leaveTheirs, {}, kTheirs, { kDesign, kBuild, kTest } },
        Case{ "IDeletedOneTheyRenamedTheirsKept", [] { deleteMine(4); },
            [](Plan& p) { in(p, 4).m_strName = "Ship it"; }, { "deleted here 4: name" }, kTheirs,
            { kDesign, kBuild, kTest, "4 Ship it L0 2d 7..8" } },
        Case{ "IDeletedOneTheyRenamedMineKept", [] { deleteMine(4); }, [](Plan& p) { in(p, 4).m_strName = "Ship it"; },
            { "deleted here 4: name" }, kMine, { kDesign, kBuild, kTest } }),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Dates this session's schedule gave the successors of a task it lengthened are worked out again on
// the merged plan: they neither win over the other session's nor are asked about.
INSTANTIATE_TEST_SUITE_P(DerivedDates, PlanMergeTable,
    testing::Values(Case{ "ILengthenedATaskTheyLengthenedItsSuccessor", [] { lengthenMine(1, 3); },
                        [](Plan& p) {
                            // Build's three days are the other session's real change. With Design
                            // now ending on day 3 by this session's edit, the merged Build runs
                            // 4..6 and Test follows on 7..8, dates that neither session had.
                            dated(in(p, 2), 3, 5);
                            dated(in(p, 3), 6, 7);
                        },
                        {}, kTheirs,
                        { "1 Design L0 3d 1..3 owner ann with ann*", "2 Build L0 3d 4..6 after 1",
                            "3 Test L0 2d 7..8 after 2", kShip } },
        Case{ "BothLengthenedATaskApartTheirsKept", [] { lengthenMine(1, 3); },
            [](Plan& p) {
                // Design ends on day 3 here and day 4 there, so its duration and end are asked
                // about, but not its start, which is day 1 on both sides. Build and Test also
                // differ between the sessions, yet only as a result of Design's length, so the
                // question leaves them out.
                dated(in(p, 1), 1, 4);
                dated(in(p, 2), 5, 6);
                dated(in(p, 3), 7, 8);
            },
            { "both changed 1: duration end" }, kTheirs,
            { "1 Design L0 4d 1..4 owner ann with ann*", "2 Build L0 2d 5..6 after 1", "3 Test L0 2d 7..8 after 2",
                kShip } }),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
