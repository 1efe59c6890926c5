// The plan window's HTML reports: the page frame's pieces byte for byte, values that stay text in a
// real browser, links that resolve, and the save steps.
#include <gtest/gtest.h>

#include "core/files/desktop_actions.h"
#include "core/model/open_project.h"
#include "core/session.h"
#include "core/model/status_tables.h"
#include "exchange/plan_reports.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/test_tool.h"

#include "exchange_fixture.h"

#include <QFile>
#include <QRegularExpression>

#include <vector>

namespace dravik {
namespace {

using exchangetest::day;
using exchangetest::Task;

// Builds a small project in memory and compares the HTML reports made from it with expected text,
// files and prompts. The fixture holds task 17, which uses the resource crane, and task 18, which
// follows it; data points at that task list, so tasks a test appends appear in the next page made.
// reportText gives a page as one string, and the tests of saving compare the bytes of the written
// file with that same page. The remaining tests cover what comes before a report: the question
// about an unsaved plan and the rights to write one.
class PlanReports : public ::testing::Test {
protected:
    PlanReports()
    {
        statusTables().fillDefaults();
        data.projectId = QStringLiteral("P1");
        data.userId = QStringLiteral("jo");
        // A fixed day, so that the footer's date and the lateness of a task don't change with the
        // day the tests run.
        data.today = QDate(2026, 12, 4);
        data.now = day(2026, 12, 4);
        data.info.id = QStringLiteral("P1");
        data.info.name = QStringLiteral("Bridge");
        data.info.status = QStringLiteral("Active");
        data.info.minTeamSize = 3;
        data.info.maxTeamSize = 12;
        data.info.personMonths = 40;
        data.info.budget = 1234.5;
        data.info.start = day(2026, 3, 1);
        CTaskRecord task = Task(17, QStringLiteral("Pour"));
        task.m_tPlannedStart = day(2026, 3, 2);
        TaskResourceAssignment crane;
        crane.m_strResourceId = QStringLiteral("crane");
        task.m_assignments.push_back(crane);
        m_tasks.append(task);
        CTaskRecord next = Task(18, QStringLiteral("Cure"));
        // Gives the summary a predecessor link from task 18 to the anchor of task 17.
        next.m_preds.taskNo[0] = 17;
        next.m_tPlannedEnd = day(2026, 3, 1); // long past: late
        m_tasks.append(next);
        data.tasks = &m_tasks;
        CResourceRecord r;
        r.id = QStringLiteral("crane");
        r.name = QStringLiteral("Crane");
        data.resources.append(r);
    }
    ~PlanReports() override { statusTables().clear(); }

    // Makes the page afresh from data on each call, so a test sets its values first and then asks
    // for the text.
    QString reportText(PlanReportKind kind) const { return CPlanReports::page(kind, data).text(); }

    CTaskList m_tasks;
    PlanReportData data;
    testsupport::TempDir m_dir;
    testsupport::ProgramStateGuard m_programState;
};

// Holds the fixture's project ID as fixed text, so it fits only while data.projectId is still P1.
const QString kBanner = QStringLiteral(
    "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\"><tr><td align=\"center\" "
    "width=\"50%\"><p align=\"left\"><font size=\"1\" face=\"Arial\">P1</font></p></td><td align=\"center\" "
    "width=\"50%\"><p align=\"right\"><font size=\"1\" face=\"Arial\">Quorvex Tembrel</font></p></td></tr></table>");
// Carries the user jo and the day set in data.today, and closes body and html, so that it can be
// matched against the very end of a page.
const QString kFooter = QStringLiteral(
    "<hr><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\"><tr><td width=\"50%\"><p "
    "align=\"left\"><font size=\"1\" face=\"Arial\">User - jo</font></p></td><td width=\"50%\"><p "
    "align=\"right\"><font size=\"1\">04 December, 2026</font></p></td></tr></table></body></html>");
// The targets keep the space of the anchor names, so that link and anchor agree letter for letter.
const QString kNavigation = QStringLiteral(
    "<p align=\"left\"><a href=\"#Project Information\">Project Information</a> <a href=\"#Task List\">Task "
    "List</a> <a href=\"#Resource List\">Resource List</a></p>");

TEST_F(PlanReports, EachReportSitsInTheSameFrame)
{
    struct Case {
        PlanReportKind kind;
        const char* title;
        const char* heading;
        const char* fileName;
    };
    // Title and heading are separate fields because the summary report differs in them: its title
    // and file name say details, its heading says summary.
    const Case cases[] = {
        { PlanReportKind::Resources, "Project Resources - P1", "Project Resources - P1", "P1-resources.htm" },
        { PlanReportKind::Summary, "Project Details - P1", "Project Summary - P1", "P1-details.htm" },
        { PlanReportKind::Plan, "Project Plan - P1", "Project Plan - P1", "P1-plan.htm" },
    };
    for (const Case& c : cases) {
        const QString text = reportText(c.kind);
        // Each arg fills its own literal before the pieces are joined, so the percent signs in
        // kBanner's widths are never searched for places to fill.
        const QString head = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>")
                                 .arg(QLatin1String(c.title))
            + kBanner + QStringLiteral("<hr><h3 align=\"center\">%1</h3>").arg(QLatin1String(c.heading));
        EXPECT_TRUE(text.startsWith(head)) << c.fileName << "\n" << text.left(head.size()).toStdString();
        EXPECT_TRUE(text.endsWith(kFooter)) << c.fileName << "\n" << text.right(kFooter.size()).toStdString();
        // A doubled percent sign would be a format's escape that reached the page unformatted; the
        // widths must read 100%, not 100%%.
        EXPECT_FALSE(text.contains(QLatin1String("%%"))) << c.fileName;
        EXPECT_EQ(CPlanReports::defaultFileName(c.kind, data.projectId), QLatin1String(c.fileName));
    }
}

TEST_F(PlanReports, TheBodiesHoldTheirBlocksInOrder)
{
    // Stops after the ID row, so that the plan report can be checked for the Name row following at
    // once.
    const QString shortBlock = QStringLiteral(
        "<p align=\"left\"><a name=\"Project Information\"><strong>Project Information</strong></a></p><table "
        "border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"50%\"><tr><td width=\"25%\"><font "
        "size=\"2\"><strong>ID :</strong></font></td><td width=\"75%\"><font size=\"2\">P1&nbsp;</font></td></tr>");
    EXPECT_TRUE(reportText(PlanReportKind::Plan)
                    .contains(shortBlock
                        + QStringLiteral("<tr><td width=\"25%\"><font size=\"2\">"
                                         "<strong>Name :</strong></font></td>")));
    EXPECT_TRUE(reportText(PlanReportKind::Resources).contains(shortBlock));
    // This also shows that the plan report has no navigation, since kNavigation holds the same
    // words. With no resource list there is no anchor for a resource to link to.
    EXPECT_FALSE(reportText(PlanReportKind::Plan).contains(QLatin1String("Resource List")));
    // Resources as plain text in the plan report, as links in the summary.
    EXPECT_TRUE(reportText(PlanReportKind::Plan).contains(QLatin1String("<font size =\"2\">crane&nbsp;</font>")));
    EXPECT_TRUE(reportText(PlanReportKind::Summary).contains(QLatin1String("<a href = \"#crane\">crane</a> ")));

    const QString summary = reportText(PlanReportKind::Summary);
    // Four navigations of three links each are the 12 that the browser test counts among its 15.
    EXPECT_EQ(summary.count(kNavigation), 4);
    // Both values go in with one arg call, which fills %1 and %2 in a single pass, so a percent
    // sign in a value could not be taken for a place. An empty value leaves a cell with just the
    // non-breaking space.
    const auto row = [](const char* label, const char* value) {
        return QStringLiteral("<td width=\"25%\" bgcolor=\"#C0C0C0\"><font size=\"2\"><strong>%1</strong></font></td>"
                              "<td width=\"75%\">%2&nbsp;</td>")
            .arg(QLatin1String(label), QLatin1String(value));
    };
    // The summary's table is not the short block of the other reports: it is 70% wide, with
    // spacing and grey label cells.
    const QString table = QStringLiteral("<table border=\"0\" cellpadding=\"2\" cellspacing=\"1\" width=\"70%\"><tr>")
        + row("ID :", "P1") + QStringLiteral("</tr><tr>") + row("Name :", "Bridge");
    EXPECT_TRUE(summary.contains(table));
    // Labels are matched exactly as the report writes them, with the small s in the second and no
    // colon after the start date. The budget of 1234.5 comes out with three decimals, as 1234.500.
    for (const auto& [label, value] : { std::pair{ "Minimum Team Size :", "3" }, { "Maximum Team size :", "12" },
             { "Estimated Person Months :", "40" }, { "Estimated Budget :", "1234.500" },
             { "Project Start Date", "01 March, 2026" } })
        EXPECT_TRUE(summary.contains(row(label, value))) << label;
    // No end date: an empty cell, not a date of 1970.
    EXPECT_TRUE(summary.contains(row("Project End Date", "") + QStringLiteral("</tr></table>")));
    // Looks for the anchors and not the bare words, which the navigation holds as well. A missing
    // anchor gives -1, which breaks the chain of comparisons below, so this checks presence as
    // well as order.
    const qsizetype info = summary.indexOf(QLatin1String("<a name=\"Project Information\">"));
    const qsizetype taskList = summary.indexOf(QLatin1String("<a name=\"Task List\">"));
    const qsizetype resources = summary.indexOf(QLatin1String("<a name=\"Resource List\">"));
    EXPECT_TRUE(0 < info && info < taskList && taskList < resources);
}

TEST_F(PlanReports, ValuesAreEscapedAndNeverReadAsFormats)
{
    data.projectId = QStringLiteral("<script>alert(1)</script>");
    data.userId = QStringLiteral("\"q\"");
    // A name that already looks escaped and also holds printf places: escaped twice, left alone or
    // used as a format, it would come out differently from what is expected below.
    data.info.name = QStringLiteral("&amp; %s %d %%");
    const QString summary = reportText(PlanReportKind::Summary);
    // Searches the whole page, so it covers each place where the project ID is written: title,
    // banner, heading and ID row.
    EXPECT_FALSE(summary.contains(QLatin1String("<script>")));
    EXPECT_TRUE(
        summary.contains(QLatin1String("<title>Project Details - &lt;script&gt;alert(1)&lt;/script&gt;</title>")));
    EXPECT_TRUE(summary.contains(QLatin1String("User - &quot;q&quot;</font>")));
    // The name's &amp; becomes &amp;amp;, which a browser shows as the five characters that were
    // typed. The %s and %d stay, and %% remains two signs because the value is data and not a
    // format.
    EXPECT_TRUE(summary.contains(QLatin1String("&amp;amp; %s %d %%&nbsp;")));
}

TEST_F(PlanReports, TheChosenNameEndsInHtm)
{
    struct Case {
        const char* chosen;
        const char* written;
    };
    // The ending is compared without regard to case and kept as typed, so report.HTM stays. A name
    // that is nothing but .htm has no name before the ending and gets another, and .html does not
    // count as .htm.
    const Case cases[] = {
        { "/tmp/report", "/tmp/report.htm" },
        { "/tmp/report.htm", "/tmp/report.htm" },
        { "/tmp/report.HTM", "/tmp/report.HTM" },
        { ".htm", ".htm.htm" },
        { "a.html", "a.html.htm" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPlanReports::withHtmExtension(QLatin1String(c.chosen)), QLatin1String(c.written)) << c.chosen;
}

TEST_F(PlanReports, ASavedReportIsOfferedForViewingAndAFailedOneReported)
{
    testsupport::ScriptedPrompt prompt;
    PromptScope scope(prompt);
    testsupport::FakeDesktop desktop;

    // The answer has to be waiting before save runs, because save asks its question before it
    // returns.
    prompt.answer(PromptAnswer::Yes);
    const QString chosen = exchangetest::pathIn(m_dir, "report");
    // The result is the name really written, with the ending added, and not the name that was
    // chosen.
    EXPECT_EQ(CPlanReports::save(PlanReportKind::Plan, chosen, data), chosen + QStringLiteral(".htm"));
    QFile written(chosen + QStringLiteral(".htm"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The page is made a second time for this comparison; the two can be equal because the date
    // and user come from data.
    EXPECT_EQ(written.readAll(), reportText(PlanReportKind::Plan).toUtf8());
    EXPECT_EQ(prompt.texts(),
        QStringList{ QStringLiteral("The Project Plan has been saved in to the file,\n%1.htm.\n\nDo you want to open "
                                    "and view this file now?")
                         .arg(chosen) });
    EXPECT_EQ(desktop.opened, QStringList{ chosen + QStringLiteral(".htm") });

    // Drops the first save's text, so that the list below holds just what the failed save says.
    prompt.clear();
    // The folder none is not made by the test, so the file can't be opened. An empty result tells
    // the caller that nothing was written, and the user gets the error in place of the offer to
    // view.
    EXPECT_TRUE(
        CPlanReports::save(PlanReportKind::Resources, exchangetest::pathIn(m_dir, "none/r.htm"), data).isEmpty());
    EXPECT_EQ(prompt.texts(),
        QStringList{ "Could not open the File the save the plan as HTML. Try saving with another file name." });
    // Still the one file opened by the first save.
    EXPECT_EQ(desktop.opened.size(), 1);
}

TEST_F(PlanReports, ALargeReportIsWrittenAsItIsMadeWithTheSameBytes)
{
    // Some thousand rows: the page goes to its file in many pieces.
    for (int no = 19; no < 4000; ++no) {
        // The angle brackets grow when escaped, and Ł, ó and ź take two bytes each in UTF-8, so a
        // fault at the joins between pieces, or a mix-up of characters and bytes, would show in
        // the comparison.
        CTaskRecord task = Task(no, QStringLiteral("Step <%1> Łódź").arg(no));
        task.m_preds.taskNo[0] = no - 1;
        m_tasks.append(task);
    }
    for (const PlanReportKind kind : { PlanReportKind::Plan, PlanReportKind::Summary }) {
        const CHtmlPage whole = CPlanReports::page(kind, data);
        // Guards the test itself: a page too small to go out in several pieces would prove nothing
        // about how they join.
        ASSERT_GT(whole.byteCount(), 4 * CHtmlPage::kSendAt);
        // Both kinds are written to the same path, so the second write must also replace the first
        // report completely.
        const QString path = exchangetest::pathIn(m_dir, "large.htm");
        ASSERT_TRUE(CPlanReports::write(kind, path, data));
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), whole.text().toUtf8());
    }
}

// The report hears of every task before its row is written, from the first, so its window can be up
// before the work; stopped half way, for each report that lists the tasks, it says nothing and the
// file there before stays as it was.
TEST_F(PlanReports, AReportStoppedHalfWaySaysNothingAndLeavesTheFileAsItWas)
{
    // Adds 3981 tasks to the fixture's two, 3983 in all, so half way is 1991.
    for (int no = 19; no < 4000; ++no)
        m_tasks.append(Task(no, QStringLiteral("Step %1").arg(no)));
    testsupport::ScriptedPrompt prompt;
    PromptScope scope(prompt);
    const QString path = exchangetest::pathIn(m_dir, "stopped.htm");
    for (const PlanReportKind kind : { PlanReportKind::Plan, PlanReportKind::Summary }) {
        {
            // The inner block closes the file, and so puts its text on the disk, before the report
            // is begun. It is written anew for each kind.
            QFile before(path);
            ASSERT_TRUE(before.open(QIODevice::WriteOnly));
            before.write("the report of last week");
        }
        std::vector<qsizetype> heard;
        // True lets the report go on and false stops it. With 3983 tasks the answer is true up to
        // 1990 and false at 1991.
        const auto stopHalfWay = [&heard, this](qsizetype done, qsizetype of) {
            EXPECT_EQ(of, m_tasks.count());
            heard.push_back(done);
            return done < of / 2;
        };
        // The empty result is the same as for a file that can't be opened; a stop differs in
        // showing no prompt.
        EXPECT_TRUE(CPlanReports::save(kind, path, data, stopHalfWay).isEmpty());
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.front(), 0);
        // The last number heard is the one answered with false, so the report asks no further once
        // it has been told to stop.
        EXPECT_EQ(heard.back(), m_tasks.count() / 2);
        EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join('|').toStdString();
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), QByteArray("the report of last week"));
    }
}

TEST_F(PlanReports, TheUnsavedPlanIsSavedOnlyWhenTheUserSaysSo)
{
    testsupport::ScriptedPrompt prompt;
    PromptScope scope(prompt);
    int saves = 0;
    // Only counts. It does not mark the plan as saved, so the plan still counts as modified for a
    // later call.
    const auto save = [&saves] { ++saves; };

    // An unmodified plan goes straight on, without a question and without a save.
    EXPECT_TRUE(CPlanReports::prepare(PlanReportKind::Plan, data, openProject(), save));
    EXPECT_TRUE(prompt.texts().isEmpty());

    openProject().setPlanModified(true);
    // The answers are used in order: No for the first question, Yes for the second.
    prompt.answer(PromptAnswer::No).answer(PromptAnswer::Yes);
    // No declines just the save, not the report: the result is still true, so the report may go
    // ahead with the plan unsaved.
    EXPECT_TRUE(CPlanReports::prepare(PlanReportKind::Plan, data, openProject(), save));
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(CPlanReports::prepare(PlanReportKind::Plan, data, openProject(), save));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(prompt.texts(), QStringList({ CPlanReports::kSaveFirst, CPlanReports::kSaveFirst }));
}

TEST_F(PlanReports, WhoMayWriteWhichReport)
{
    struct Case {
        int role;
        bool planRight;
        bool resourceRight;
        bool resources, others;
    };
    // Administrator and project manager need no right. A project leader needs the one that fits:
    // the plan right opens the summary and plan reports, the resource right opens the resource
    // report, and neither stands in for the other. Role 1 may write nothing, even with both
    // rights.
    const Case cases[] = {
        { Session::kAdministrator, false, false, true, true },
        { Session::kProjectManager, false, false, true, true },
        { Session::kProjectLeader, false, false, false, false },
        { Session::kProjectLeader, true, false, false, true },
        { Session::kProjectLeader, false, true, true, false },
        { 1, true, true, false, false },
    };
    for (const Case& c : cases) {
        session().project = QStringLiteral("P1");
        session().userRole = c.role;
        // Both rights are set in every round, so none is left over from the case before.
        openProject().setUserRight(0, c.planRight);
        openProject().setUserRight(1, c.resourceRight);
        EXPECT_EQ(CPlanReports::mayWrite(PlanReportKind::Resources, session(), openProject()), c.resources) << c.role;
        EXPECT_EQ(CPlanReports::mayWrite(PlanReportKind::Summary, session(), openProject()), c.others) << c.role;
        EXPECT_EQ(CPlanReports::mayWrite(PlanReportKind::Plan, session(), openProject()), c.others) << c.role;
    }
    session().project.clear();
    // The last case left role 1, which is refused anyway. With the administrator back, the missing
    // project is the only reason left for the refusal.
    session().userRole = Session::kAdministrator;
    EXPECT_FALSE(CPlanReports::mayWrite(PlanReportKind::Plan, session(), openProject()));
}

// The summary with hostile values, opened in a real browser: the values stay text, and every
// in-page link (tasks, predecessors, resources, the navigation) finds its anchor.
TEST_F(PlanReports, InABrowserValuesStayTextAndLinksResolve)
{
    QString browser;
    // The function gives a reason when no browser can be used, and the test is then skipped, not
    // failed.
    if (const auto missing = testsupport::missingHeadlessBrowser(&browser))
        GTEST_SKIP() << missing->toStdString();
    data.projectId = QStringLiteral("<script>document.title='owned'</script>");
    data.info.name = QStringLiteral("&amp; \"quoted\" %s");
    // If this name were taken as markup, the page would gain an image, and the check below counts
    // those.
    CTaskRecord hostile = Task(19, QStringLiteral("<img src=x onerror=alert(1)>"));
    hostile.m_strOwner = QStringLiteral("%s%n");
    hostile.m_preds.taskNo[0] = 17;
    m_tasks.append(hostile);

    // A check of our own runs after the page and writes what it found into the page.
    const QString check = QStringLiteral(
        "<script>(function(){var broken=[];var links=document.querySelectorAll('a[href^=\"#\"]');"
        "for(var i=0;i<links.length;i++){var n=decodeURIComponent(links[i].getAttribute('href').slice(1));"
        "if(document.getElementsByName(n).length===0)broken.push(n);}"
        "var out=document.createElement('pre');out.id='check';"
        "out.textContent='links='+links.length+' broken=['+broken.join(',')+'] scripts='+"
        "document.scripts.length+' imgs='+document.images.length+' title='+document.title;"
        "document.body.appendChild(out);})();</script>");
    const QString path = exchangetest::pathIn(m_dir, "summary.htm");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Put in just before the end of the body, so that all links and anchors have been parsed when
    // the script looks for them.
    file.write(reportText(PlanReportKind::Summary)
                   .replace(QLatin1String("</body>"), check + QLatin1String("</body>"))
                   .toUtf8());
    // Closing writes out what is still buffered; the browser is another process and reads the file
    // from the disk.
    file.close();

    QString error;
    // With --dump-dom the browser prints the document as it stands after the scripts have run,
    // which is how the check's findings come back.
    const auto dom = testsupport::runTool(browser,
        { "--headless", "--no-sandbox", "--disable-gpu", "--dump-dom", QUrl::fromLocalFile(path).toString() }, &error);
    ASSERT_TRUE(dom) << error.toStdString();
    const QString text = QString::fromUtf8(*dom);
    // The element's text can be caught up to the next angle bracket because the browser writes any
    // such bracket inside the text as an entity.
    const QRegularExpressionMatch found
        = QRegularExpression(QStringLiteral("<pre id=\"check\">([^<]*)</pre>")).match(text);
    ASSERT_TRUE(found.hasMatch()) << text.right(400).toStdString();
    // Links: 4 x 3 navigation, 1 resource link, 2 predecessor links; only our own script ran.
    EXPECT_EQ(found.captured(1),
        QStringLiteral("links=15 broken=[] scripts=1 imgs=0 title=Project Details - "
                       "&lt;script&gt;document.title='owned'&lt;/script&gt;"));
    EXPECT_TRUE(text.contains(QLatin1String("&lt;img src=x onerror=alert(1)&gt;")));
    // The non-breaking space may be dumped as an entity or as the character itself, so either form
    // passes.
    EXPECT_TRUE(text.contains(QLatin1String("%s%n&nbsp;")) || text.contains(QLatin1String("%s%n\u00a0")));
    // The anchor that the predecessor links of tasks 18 and 19 lead to.
    EXPECT_TRUE(text.contains(QLatin1String("<a name=\"17\">17</a>")));
}

} // namespace
} // namespace dravik
