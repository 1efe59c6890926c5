// What the risks-occurred dialog says about a plan save, and how the risk log shows an event.
#include "risks/risk_log_page.h"
#include "risks/risk_log_rows.h"
#include "risks/risk_step.h"
#include "risks/risks_occurred_summary.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "tests/support/scoped_zone.h"

namespace dravik {
namespace {

// Fixes the wording that a plan save's changes get in the risks-occurred summary, in the rows of
// the risk log and in the log's saved HTML page. The summary is made from PlanSaveChanges; rows
// and page are made from RiskLogEvent, and RiskStep turns the first kind of change into the
// second. Helpers build dates in 2026, an entry in which nothing moved and an event in which
// everything did, and each test alters only what it needs. Expected texts are spelled out in full,
// line breaks and commas included, since users read them as they are.
QDateTime day(int month, int day)
{
    return QDateTime(QDate(2026, month, day), QTime(0, 0));
}

// Starts with old and new dates equal, Monday 2 to Friday 6 March, so an entry counts as moved
// only in the dates that a test changes afterwards.
PlanChangeEntry changed(int taskNo, const char* name)
{
    PlanChangeEntry e;
    e.taskNo = taskNo;
    e.name = QString::fromLatin1(name);
    e.oldStart = e.newStart = day(3, 2);
    e.oldEnd = e.newEnd = day(3, 6);
    return e;
}

// The section of the summary that starts with heading, up to the next heading.
QString section(const QString& text, const QString& heading)
{
    const qsizetype at = text.indexOf(heading);
    // With no later heading, the section runs to the end of the text.
    qsizetype next = text.size();
    for (const QString& h : RisksOccurredSummary::kHeadings) {
        // Searching from at + 1 steps past the section's own heading. A heading that does not
        // occur gives -1, which n > at rules out; of the rest the nearest wins, whatever their
        // order in kHeadings.
        const qsizetype n = text.indexOf(h, at + 1);
        if (n > at && n < next)
            next = n;
    }
    return text.mid(at, next - at);
}

TEST(RisksOccurredSummary, TellsHowTheProjectMoved)
{
    struct Case {
        QDateTime oldStart, newStart, oldEnd, newEnd;
        double oldCost, newCost;
        const char* project;
        const char* cost;
    };
    // Durations count both end days: 2 to 31 March is 30 days, 4 to 31 March is 28. In the second
    // case the project moves as a whole, and 9 March to 7 April is again 30 days, so only the fact
    // of the move is told, without dates. Costs are written with three decimals.
    const Case cases[] = {
        { day(3, 2), day(3, 4), day(3, 31), day(3, 31), 10, 10,
            "The project start date has changed from 'Monday, 02 Mar 2026' to 'Wednesday, 04 Mar 2026', the project "
            "duration has changed from 30 days to 28 days.",
            "The project cost has not changed." },
        { day(3, 2), day(3, 9), day(3, 31), day(4, 7), 1234.5, 1300.25,
            "The project start and end date have changed, the project duration has not changed.",
            "The project cost has changed from 1234.500 to 1300.250." },
        { day(3, 2), day(3, 2), day(3, 31), day(3, 30), 0, 0,
            "The project end date has changed from 'Tuesday, 31 Mar 2026' to 'Monday, 30 Mar 2026', the project "
            "duration has changed from 30 days to 29 days.",
            "The project cost has not changed." },
        { day(3, 2), day(3, 2), day(3, 31), day(3, 31), 0, 0,
            "The project start date, end date and, duration have not changed.", "The project cost has not changed." },
    };
    for (const Case& c : cases) {
        PlanSaveChanges changes;
        changes.oldStart = c.oldStart;
        changes.newStart = c.newStart;
        changes.oldEnd = c.oldEnd;
        changes.newEnd = c.newEnd;
        changes.oldCost = c.oldCost;
        changes.newCost = c.newCost;
        // Compares the whole section, so a stray sentence or a missing blank line before the next
        // heading fails as well.
        EXPECT_EQ(section(RisksOccurredSummary::text(changes), "Project Details :-"),
            QStringLiteral("Project Details :-\r\n") + QString::fromLatin1(c.project) + QStringLiteral("\r\n")
                + QString::fromLatin1(c.cost) + QStringLiteral("\r\n\r\n"));
    }
}

TEST(RisksOccurredSummary, ListsTheTasksOfEachSection)
{
    PlanSaveChanges changes;
    PlanChangeEntry endMoved = changed(4, "Pour");
    endMoved.newEnd = day(3, 9);
    PlanChangeEntry staffed = changed(6, "Wire");
    // Only the two lists differ here and no flag is set. Lists arrive with a comma after every
    // resource, and the summary drops the last one: "R1,R2," is shown as "R1,R2".
    staffed.resourcesBefore = QStringLiteral("R1,");
    staffed.resourcesAfter = QStringLiteral("R1,R2,");
    PlanChangeEntry added = changed(8, "Paint");
    // Being new decides where the task is told: it goes under Scope with its dates and resources,
    // and must not turn up again under Schedule or Resources although its resource list went from
    // nothing to R3.
    added.kind = PlanChangeEntry::kNew;
    added.resourcesAfter = QStringLiteral("R3,");
    changes.changes = { endMoved, staffed, added };
    // Deleted tasks come in a list of their own with just id and name, and join the new tasks
    // under Scope.
    changes.deleted = { { 9, "Old" } };
    const QString text = RisksOccurredSummary::text(changes);

    EXPECT_EQ(section(text, "Schedule :-"),
        QStringLiteral("Schedule :-\r\n\r\nThe schedule of the following tasks have changed.\r\n1.\r\nTask id : 4\r\n"
                       "Task Name : Pour\r\nStart Date : Has not changed\r\nEnd Date : Changed from 'Friday, 06 Mar "
                       "2026' to 'Monday, 09 Mar 2026'\r\n\r\n\r\n"));
    EXPECT_EQ(section(text, "Scope :-"),
        QStringLiteral(
            "Scope :-\r\n\r\nThe following new tasks were added.\r\n1.\r\nTask id : 8\r\nTask Name : Paint\r\n"
            "Start Date : Monday, 02 Mar 2026\r\nEnd Date : Friday, 06 Mar 2026\r\nResources : R3\r\n\r\n"
            "The following tasks were deleted.\r\n1.\r\nTask id : 9\r\nTask Name : Old\r\n\r\n\r\n"));
    EXPECT_EQ(section(text, "Resources :-"),
        QStringLiteral("Resources :-\r\n\r\nThe Resources of the following tasks have changed.\r\n1.\r\nTask id : 6\r\n"
                       "Task Name : Wire\r\nOld resource list : R1\r\nNew resource list : R1,R2\r\n"));

    // A save that changed nothing still gets every section, each with a sentence saying so.
    const QString quiet = RisksOccurredSummary::text(PlanSaveChanges{});
    EXPECT_TRUE(quiet.contains("The schedule of the project tasks were not changed.\r\n\r\nScope"));
    EXPECT_TRUE(quiet.contains("The scope of the project was not changed.\r\nResources"));
    EXPECT_TRUE(quiet.endsWith("The resource of the project tasks were not changed."));
}

// An event with the project's dates and cost moved, and one task each that was changed, added and
// deleted. The order matters: tests reach the changed task as changes[0] and as row 4, after the
// risks, schedule, cost and heading rows. No risks are named, and the angle brackets in the first
// task's name are there for the page's escaping.
RiskLogEvent event()
{
    RiskLogEvent e;
    e.time = QDateTime(QDate(2026, 12, 7), QTime(14, 5, 9));
    e.user = QStringLiteral("ann");
    e.oldStart = day(3, 2);
    e.newStart = day(3, 4);
    e.oldEnd = day(3, 31);
    e.newEnd = day(4, 2);
    e.oldCost = 10;
    e.newCost = 12.5;
    RiskLogTaskChange both;
    both.taskNo = 4;
    both.name = QStringLiteral("Pour <concrete>");
    both.startChanged = both.endChanged = true;
    both.oldStart = day(3, 2);
    both.newStart = day(3, 4);
    both.oldEnd = day(3, 6);
    both.newEnd = day(3, 10);
    both.resourcesBefore = QStringLiteral("R1");
    both.resourcesAfter = QStringLiteral("R1,R2");
    RiskLogTaskChange added;
    added.taskNo = 8;
    added.name = QStringLiteral("Paint");
    added.isNew = true;
    RiskLogTaskChange gone;
    gone.taskNo = 9;
    gone.name = QStringLiteral("Old");
    gone.deleted = true;
    e.changes = { both, added, gone };
    return e;
}

TEST(RiskLogRows, LayEachEventOutWithItsSentences)
{
    using K = RiskLogRows::Kind;
    const QList<RiskLogRows::Row> rows = RiskLogRows::rows({ event() });
    // The stored 14:05:09 is shown on a twelve-hour clock as 02:05:09 PM; each row repeats the
    // event's date, which the grid then spans.
    const QString date = QStringLiteral("Monday 07, December 2026 - 02:05:09 PM");
    const QString tasks = QStringLiteral("Changed Tasks");
    // When two things changed, their sentences are joined with " and, "; the project's row uses
    // the same joining as a task's. For a new or deleted task the schedule and resource details
    // read "None", as there is no earlier or later state to compare.
    const QList<RiskLogRows::Row> expected{
        { K::Risks, date, "Risks occurred", { RiskLogRows::kNoRisksChosen } },
        { K::Schedule, date, "Project Schedule",
            { "The project start date was changed from 'Monday, 02 Mar 2026' to 'Wednesday, 04 Mar 2026' and, the "
              "project end date was changed from 'Tuesday, 31 Mar 2026' to 'Thursday, 02 Apr 2026'" } },
        { K::Cost, date, "Project Cost", { "The project cost changed from '10.000' to '12.500'" } },
        { K::TaskHeading, date, tasks, RiskLogRows::kTaskHeadings },
        { K::Task, date, tasks,
            { "4 - Pour <concrete>", "The task schedule was changed and, the task resources were changed.",
                "The task start date was changed from 'Monday, 02 Mar 2026' to 'Wednesday, 04 Mar 2026' and, the "
                "task end date was changed from 'Friday, 06 Mar 2026' to 'Tuesday, 10 Mar 2026'",
                "The tasks resource list was changed from 'R1' to 'R1,R2'" } },
        { K::Task, date, tasks, { "8 - Paint", "This new task was added", "None", "None" } },
        { K::Task, date, tasks, { "9 - Old", "This task was deleted", "None", "None" } },
    };
    EXPECT_EQ(rows, expected);

    RiskLogEvent quiet = event();
    // Old is set to new, so neither end of the project moved; the cost is levelled the same way.
    // The rows must still be there, each with its not-changed sentence.
    quiet.oldEnd = quiet.newEnd;
    quiet.oldStart = quiet.newStart;
    quiet.newCost = quiet.oldCost;
    quiet.risks = QStringLiteral("Rain,Strike");
    const auto quietRows = RiskLogRows::rows({ quiet });
    EXPECT_EQ(quietRows[0].details, QStringList{ "Rain,Strike" });
    EXPECT_EQ(quietRows[1].details, QStringList{ "The project start or end dates were not changed" });
    EXPECT_EQ(quietRows[2].details, QStringList{ "The project cost was not changed" });

    EXPECT_EQ(RiskLogRows::detailsText(rows[2]), rows[2].details.first());
    // The heading row holds only column titles, so there is nothing to show in full.
    EXPECT_EQ(RiskLogRows::detailsText(rows[3]), QString());
    // A task's four details are each put under their column title, one block after another, with a
    // blank line behind each block.
    EXPECT_EQ(RiskLogRows::detailsText(rows[5]),
        QStringLiteral("Task ID - Name :\r\n8 - Paint\r\n\r\nChange Type :\r\nThis new task was added\r\n\r\n"
                       "Schedule Change :\r\nNone\r\n\r\nResource Change :\r\nNone\r\n\r\n"));
}

// The log's dates are the days their writer stored, in every zone it is read in: a log written in UTC
// shows its days at UTC-12 and at UTC+14 alike.
TEST(RiskLogRows, ShowTheDaysTheirWriterStoredInEveryZone)
{
    // Gives the seconds that a writer in UTC stores for midnight of a day, whatever zone is set
    // here.
    const auto storedInUtc = [](int month, int d) {
        return QDateTime(QDate(2026, month, d), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
    };
    for (const char* zone : { "Etc/GMT+12", "UTC", "Pacific/Auckland", "Pacific/Kiritimati" }) {
        const testsupport::ScopedZone scoped(zone);
        // Built after the zone is set, as day() makes local times and would otherwise use the zone
        // of the pass before.
        RiskLogEvent e = event();
        // Reads the stored seconds as local time. In Etc/GMT+12, which is twelve hours behind UTC
        // in spite of its sign, midnight of 2 March is noon on 1 March, so taking the local date
        // would show a day too early.
        e.oldStart = QDateTime::fromSecsSinceEpoch(storedInUtc(3, 2));
        e.newStart = QDateTime::fromSecsSinceEpoch(storedInUtc(3, 4));
        e.oldEnd = QDateTime::fromSecsSinceEpoch(storedInUtc(3, 31));
        e.newEnd = QDateTime::fromSecsSinceEpoch(storedInUtc(4, 2));
        EXPECT_EQ(RiskLogRows::rows({ e })[1].details,
            QStringList{ "The project start date was changed from 'Monday, 02 Mar 2026' to 'Wednesday, 04 Mar 2026' "
                         "and, the project end date was changed from 'Tuesday, 31 Mar 2026' to 'Thursday, 02 Apr "
                         "2026'" })
            << zone;
    }
}

// A project whose start was stored as 0 (an old project without dates) shows no date there, in
// the summary, in the log's grid and in its saved page alike.
TEST(RiskLogRows, AStartOfZeroShowsNoWeekday)
{
    // Second 0 falls on 1 January 1970, a Thursday. The loop at the end looks for that weekday in
    // every text, so a zero date that slipped through as a real one would be found.
    const QDateTime zero = QDateTime::fromSecsSinceEpoch(0);
    const QString sentence = QStringLiteral("The project start date was changed from '' to 'Wednesday, 04 Mar 2026'");

    PlanSaveChanges changes;
    changes.oldStart = zero;
    changes.newStart = day(3, 4);
    changes.oldEnd = changes.newEnd = day(3, 31);
    EXPECT_EQ(RisksOccurredSummary::date(zero), QString());
    const QString summary = RisksOccurredSummary::text(changes);
    EXPECT_TRUE(summary.contains(QStringLiteral("changed from '' to 'Wednesday, 04 Mar 2026'")))
        << summary.toStdString();
    // A missing start makes the old duration 0 days instead of the many thousands since 1970; 4 to
    // 31 March gives the new 28.
    EXPECT_TRUE(summary.contains(QStringLiteral("duration has changed from 0 days to 28 days")))
        << summary.toStdString();

    RiskLogEvent e = event();
    e.oldStart = zero;
    // The event's new end, 2 April 2026, is itself a Thursday. Levelling the ends keeps that date
    // out of the texts, so the weekday search below can only hit a zero date.
    e.oldEnd = e.newEnd;
    e.changes[0].oldStart = zero;
    const QList<RiskLogRows::Row> rows = RiskLogRows::rows({ e });
    EXPECT_EQ(rows[1].details, QStringList{ sentence });
    EXPECT_TRUE(rows[4].details[2].startsWith(
        QStringLiteral("The task start date was changed from '' to 'Wednesday, 04 Mar 2026'")));
    const QString page
        = RiskLogPage::build({ e }, QStringLiteral("P1"), QStringLiteral("ann"), QDate(2026, 12, 14)).text();
    // The page holds the same sentence as the grid, with its apostrophes escaped.
    EXPECT_TRUE(page.contains(QStringLiteral("from &#39;&#39; to &#39;Wednesday, 04 Mar 2026&#39;")))
        << page.toStdString();
    for (const QString& text : { summary, page, rows[1].details[0], rows[4].details[2] })
        EXPECT_FALSE(text.contains(QStringLiteral("Thursday"))) << text.toStdString();
}

TEST(RiskLogPage, EscapesTheLogsValuesAndKeepsItsOwnMarkup)
{
    RiskLogEvent e = event();
    // Has an ampersand and a tag inside the value: both must come out as text, while the page's
    // own tags around them stay markup.
    e.risks = QStringLiteral("Rain & <b>wind</b>");
    const QString page
        = RiskLogPage::build({ e }, QStringLiteral("P&1"), QStringLiteral("ann"), QDate(2026, 12, 14)).text();
    // The project's name is put into the title and the heading separately, and has to be escaped
    // in both.
    EXPECT_TRUE(page.contains(QStringLiteral("<title>Risk Log for Project - P&amp;1</title>")));
    EXPECT_TRUE(page.contains(QStringLiteral(
        "<h3 align=\"center\"><font size=\"4\" face=\"Arial\"><u>Project Risk log - P&amp;1</u></font></h3>")));
    EXPECT_TRUE(page.contains(QStringLiteral(
        "<td width=\"20%\" bgcolor=\"#C0C0C0\"><font size=\"2\"><strong>Risks Occurred :</strong></font></td><td "
        "width=\"80%\"><font size=\"2\" face=\"Arial\">Rain &amp; &lt;b&gt;wind&lt;/b&gt;</font></td></tr><tr>")));
    EXPECT_TRUE(page.contains(QStringLiteral(
        "<tr><td><font size=\"2\" face=\"Arial\">4 - Pour &lt;concrete&gt;</font></td><td><font size=\"2\" "
        "face=\"Arial\">The task schedule was changed and, the task resources were changed.</font></td>")));
    // The total counts events, not risk names or task lines, so this single event gives 1.
    EXPECT_TRUE(page.contains(QStringLiteral(
        "<p><font size=\"2\" face=\"Arial\">Total Number of Risk that occured - <strong>1</strong></font></p><hr>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<font size=\"1\" face=\"Arial\">User - ann</font></p></td><td "
                                             "width=\"50%\"><p align=\"right\"><font size=\"1\">14 December, "
                                             "2026</font></p></td></tr></table>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<b>wind")));

    // The extension is recognised in either case and added once only. A bare ".htm" is taken as a
    // name without an extension and becomes ".htm.htm".
    for (const auto& [chosen, saved] : std::initializer_list<std::pair<const char*, const char*>>{
             { "log.htm", "log.htm" }, { "log", "log.htm" }, { "LOG.HTM", "LOG.HTM" }, { ".htm", ".htm.htm" } })
        EXPECT_EQ(RiskLogPage::withExtension(QString::fromLatin1(chosen)), QString::fromLatin1(saved));
}

TEST(RiskStep, HandsTheSavesChangesToTheLog)
{
    PlanSaveChanges changes;
    PlanChangeEntry moved = changed(4, "Pour");
    moved.newEnd = day(3, 9);
    moved.resourcesChanged = true;
    moved.resourcesBefore = QStringLiteral("R1,");
    moved.resourcesAfter = QStringLiteral("R2,");
    changes.changes = { moved };
    changes.deleted = { { 9, "Old" } };
    const QList<RiskLogTaskChange> lines = RiskStep::taskChanges(changes);
    // Only the moved task becomes a change line; the deleted one is handed over separately by
    // deletedTasks.
    ASSERT_EQ(lines.size(), 1);
    // Nothing in the entry says which end moved, so the flags come from comparing old and new
    // dates: the start stayed on 2 March, the end went from 6 to 9 March.
    EXPECT_FALSE(lines[0].startChanged);
    EXPECT_TRUE(lines[0].endChanged);
    EXPECT_TRUE(lines[0].resourcesChanged);
    // The list goes on to the log with its trailing comma, unlike in the summary, where the comma
    // is dropped for reading.
    EXPECT_EQ(lines[0].resourcesAfter, QStringLiteral("R2,"));
    EXPECT_EQ(RiskStep::deletedTasks(changes), (QList<RiskLogDeletedTask>{ { 9, "Old" } }));
}

} // namespace
} // namespace dravik
