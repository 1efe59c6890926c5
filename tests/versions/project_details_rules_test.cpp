// The Project Details sheet's rules: who may edit, the dated note, the problem-tracking projects
// offered, what is stored, and the dates the plan brings.
#include "core/model/open_project.h"
#include "core/model/project_info_record.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "versions/project_details_command.h"
#include "versions/project_details_rules.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

using Rules = ProjectDetailsRules;

// Calls the rule directly with role numbers and a rights array, so no session, sheet or server is
// involved.
TEST(ProjectDetailsRules, OnlyManagersAndEntitledLeadersEdit)
{
    UserRights withRight{};
    withRight[0] = true;
    // Every right except number 0 is set. A leader with these rights is still refused, which shows
    // that no other right can take its place.
    UserRights otherRights{};
    otherRights.fill(true);
    otherRights[0] = false;
    struct Case {
        int role;
        UserRights rights;
        bool mayEdit;
    };
    // Role 9 edits with no rights at all, and role 8 depends on right 0. For the other roles the
    // right changes nothing.
    const Case cases[] = {
        { 9, {}, true },
        { 8, withRight, true },
        { 8, otherRights, false },
        { 16, withRight, false }, // the administrator looks but does not touch
        { 3, withRight, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rules::mayEdit(c.role, c.rights), c.mayEdit) << c.role;
}

// The new text is the old text, the field's heading, the date and the note, in that order. The day
// name and month are English whatever the system's language.
TEST(ProjectDetailsRules, ANoteIsDatedInEnglishAfterTheOldText)
{
    // A day below ten shows the padding: the 7th is written as "07".
    const QDate monday(2026, 12, 7);
    EXPECT_EQ(Rules::withNote(QStringLiteral("Old"), Rules::NoteField::Scope, QStringLiteral("More\r\nlines"), monday),
        QStringLiteral("Old\r\nScope Updated on :- \r\nDate :- Monday, 07 of December 2026\r\n\r\nMore\r\nlines"));
    // An empty note returns the old text as it was, without a heading or a date.
    EXPECT_EQ(Rules::withNote(QStringLiteral("Old"), Rules::NoteField::CustomerDetails, QString(), monday),
        QStringLiteral("Old"));
    // Scope is checked above, so the other four fields follow here. Their old text is empty, and
    // the heading still begins with its line break.
    const std::pair<Rules::NoteField, const char*> markers[] = {
        { Rules::NoteField::Purpose, "\r\nPurpose Updated on :- " },
        { Rules::NoteField::Assumptions, "\r\nAssumptions Updated on :- " },
        { Rules::NoteField::OtherInformation, "\r\nInformation Updated on :- " },
        { Rules::NoteField::CustomerDetails, "\r\nCustomer Details Updated on :- " },
    };
    for (const auto& [field, marker] : markers)
        EXPECT_TRUE(
            Rules::withNote(QString(), field, QStringLiteral("x"), QDate(2027, 1, 3))
                .startsWith(QString::fromLatin1(marker) + QStringLiteral("\r\nDate :- Sunday, 03 of January 2027")));
}

// A project is offered when it is of type 'b', is neither locked nor hidden, and has no '*' at the
// front of its id.
TEST(ProjectDetailsRules, OffersOnlyOpenProblemTrackingProjects)
{
    const auto project = [](const char* id, char type, char locked, char hidden) {
        ProjectDetailsRecord p;
        p.projectId = QString::fromLatin1(id);
        p.clientType = type;
        p.locked = locked;
        p.hidden = hidden;
        return p;
    };
    // Each of the four middle entries fails for one reason: the star, the type, the lock or the
    // hidden flag. "Issues" has 0 in both flags instead of 'n', and 0 must count as not set.
    const QList<ProjectDetailsRecord> projects{ project("bugs", 'b', 'n', 'n'), project("*gone", 'b', 'n', 'n'),
        project("plan", 'a', 'n', 'n'), project("locked", 'b', 'y', 'n'), project("hidden", 'b', 'n', 'y'),
        project("Issues", 'b', 0, 0) };
    EXPECT_EQ(Rules::defectProjects(projects), (QStringList{ "bugs", "Issues" }));
}

// The steps share one info object, so each store starts from what the step before left behind.
TEST(ProjectDetailsRules, StoresWhatDiffersAndKeepsAnUntouchedDefectProject)
{
    CProjectInfo info;
    info.name = QStringLiteral("Bridge");
    info.defectProject = QStringLiteral("locked-now");

    // The first value is the name and equals the stored one, while the others are empty as in a
    // new CProjectInfo. Storing equal values must not mark the project as modified.
    Rules::store(Rules::InfoValues{ "Bridge", "", "", "", "" }, info);
    EXPECT_FALSE(info.modified);
    // std::nullopt means that the user made no choice. The stored project stays, even if the sheet
    // could not show it.
    Rules::store(Rules::DetailsValues{ "", "", std::nullopt }, info);
    EXPECT_EQ(info.defectProject, QStringLiteral("locked-now"));
    EXPECT_FALSE(info.modified);

    // The comparison keeps the case, so "bridge" over "Bridge" is a change.
    Rules::store(Rules::InfoValues{ "bridge", "", "", "", "" }, info);
    EXPECT_EQ(info.name, QStringLiteral("bridge"));
    EXPECT_TRUE(info.modified);

    // The flag is lowered by hand so that only the next store can raise it.
    info.modified = false;
    // kNoneSelected is the combo's text for no project. It is stored as an empty string, not as
    // the text itself.
    Rules::store(Rules::DetailsValues{ "", "", Rules::kNoneSelected }, info);
    EXPECT_EQ(info.defectProject, QString());
    EXPECT_TRUE(info.modified);

    info.modified = false;
    // The defect project is already empty, so choosing none again is no change.
    Rules::store(Rules::DetailsValues{ "", "", Rules::kNoneSelected }, info);
    EXPECT_FALSE(info.modified);
}

TEST(ProjectDetailsRules, ContractDurationCountsCalendarDays)
{
    // Three days lead to 31 March and two more to 2 April, which makes 5. Where the clocks go
    // forward on 29 March only 119 hours pass, and whole days taken from the hours would give 4.
    const QDateTime start(QDate(2026, 3, 28), QTime(0, 0));
    // Across the spring clock change the days still count whole.
    EXPECT_EQ(Rules::contractDays(start, QDateTime(QDate(2026, 4, 2), QTime(0, 0))), 5);
    EXPECT_EQ(Rules::contractDays(start, start), 0);
    // A missing start date gives 0 instead of a meaningless number.
    EXPECT_EQ(Rules::contractDays(QDateTime(), start), 0);
}

// The command works on the global project information and the global task list. Both are emptied
// after each test so that no dates, tasks or modified flag reach the next one.
class ProjectDetailsDates : public testing::Test {
protected:
    void TearDown() override
    {
        g_taskList.Clear();
        g_projectInfo = CProjectInfo{};
    }
};

TEST_F(ProjectDetailsDates, ThePlanBringsItsSpanAndAnEmptyPlanLeavesTheDates)
{
    const QDateTime start(QDate(2026, 1, 5), QTime(0, 0));
    const QDateTime end(QDate(2026, 6, 30), QTime(0, 0));
    g_projectInfo.start = start;
    g_projectInfo.end = end;
    // With no tasks there is no span to bring, so the dates entered by hand stay and the project
    // is not marked as modified.
    ProjectDetailsCommand::bringDatesToPlan(dravik::openProject());
    EXPECT_EQ(g_projectInfo.start, start);
    EXPECT_EQ(g_projectInfo.end, end);
    EXPECT_FALSE(g_projectInfo.modified);

    CTaskRecord task;
    task.m_nTaskNo = task.m_nRow = 1;
    // The task starts on 1 December 2025, before the project's 5 January 2026, and ends on the
    // project's own end day. Only the start has to move, and that alone must raise the flag.
    task.m_tPlannedStart = QDateTime(QDate(2025, 12, 1), QTime(0, 0));
    task.m_tPlannedEnd = end;
    g_taskList.append(task);
    ProjectDetailsCommand::bringDatesToPlan(dravik::openProject());
    EXPECT_EQ(g_projectInfo.start, task.m_tPlannedStart);
    EXPECT_EQ(g_projectInfo.end, end);
    EXPECT_TRUE(g_projectInfo.modified);
}

// The callback stands for the sheet and returns false, as on Cancel. The command must show it once
// and then leave the flag raised.
TEST_F(ProjectDetailsDates, CancelSavesNothing)
{
    g_projectInfo.modified = true;
    int sheets = 0;
    ProjectDetailsCommand::run(dravik::openProject(), [&] {
        ++sheets;
        return false;
    });
    EXPECT_EQ(sheets, 1);
    EXPECT_TRUE(g_projectInfo.modified); // kept for the next save
}

} // namespace
} // namespace dravik
