/*
 * Drives the calendar editor, its comment box, the import preview and the frame's calendar
 * commands as a user would, and checks both what is shown and what is stored. The calendar text
 * lives behind the fixture: stored() holds it, m_state sets the results of reading and writing and
 * records the writes, and m_prompt answers the questions and keeps what was told. A case therefore
 * sets the text or the read result before LoadCalendar(), and queues an answer before the step
 * that asks for it. The export cases also replace the program-wide file chooser, and the last one
 * runs the program in a child process under a file-size limit.
 */
#include "calendar/calendar_commands.h"
#include "calendar/calendar_config_dlg.h"
#include "calendar/calendar_ids.h"
#include "calendar/calendar_registration.h"
#include "calendar/holiday_comment_dlg.h"
#include "calendar/import_calendar_dlg.h"
#include "core/model/open_project.h"
#include "core/files/save_file_name.h"
#include "core/session.h"
#include "shell/command_ids.h"
#include "shell/frame_commands.h"
#include "shell/proj_mgmt_app.h"
#include "shell/save_file_dialog.h"
#include "tests/support/temp_dir.h"

#include "calendar_fixture.h"

#include <QAbstractItemModelTester>
#include "calendar_app.h"

#include <QCheckBox>
#include <QFile>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <sys/resource.h>

namespace dravik {
namespace {

// Fixed so that the dialog opens on a known month whatever the real date: 1 May 2026 is a Friday,
// so the 2nd is a Saturday, the 5th a Tuesday and the 14th a Thursday.
const QDate kToday(2026, 5, 14);

class CalendarDialogTest : public calendartest::CalendarFixture {
protected:
    // Runs before the body of each test, since Qt allows no widget before its application object
    // exists.
    CalendarDialogTest() { calendartest::app(); }

    // Cells are counted from the first place on the grid, which can be a blank before the 1st, so
    // a day's number is not its index. The answer holds for the month the editor shows at the
    // time.
    int indexOfDay(CCalendarConfigDlg& dlg, int day) { return dlg.editor().grid().indexOfDay(day); }
};

TEST_F(CalendarDialogTest, ShowsTheStoredCalendarOnTheMonthGrid)
{
    // One entry of each sort: yearly on 14 May, monthly on a weekday, and a single date, 4 May
    // 2026. The monthly row starts with weekday 7, listed below as Saturday, followed by a flag of
    // 1 in all six places.
    stored() = "<CALENDER>\n<YEARLY>\n<5,14,Feast>\n<ENDYEARLY>\n<MONTHLY>\n<7,1,1,1,1,1,1,Sat>\n<ENDMONTHLY>\n"
               "<OTHER>\n<5,4,2026,Fair>\n<ENDOTHER>\n<ENDCALENDER>\n";
    CCalendarConfigDlg dlg(dravik::openProject(), dravik::session(), nullptr, kToday);
    // Attached before the calendar is loaded, so the model's consistency is also checked while the
    // list is being filled.
    QAbstractItemModelTester tester(dlg.holidayList()->model());
    dlg.LoadCalendar();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Calender"));
    EXPECT_EQ(dlg.caption()->text(), QStringLiteral("May, 2026"));
    // The 2nd is marked through the monthly Saturday entry alone; no entry names that date.
    EXPECT_EQ(dlg.dayCell(indexOfDay(dlg, 2))->text(), QStringLiteral("2 (w)"));
    EXPECT_TRUE(dlg.dayCell(indexOfDay(dlg, 2))->styleSheet().contains(QStringLiteral("#ffffcc")));
    EXPECT_TRUE(dlg.dayCell(indexOfDay(dlg, 4))->styleSheet().contains(QStringLiteral("#ffffcc")));
    EXPECT_TRUE(dlg.dayCell(indexOfDay(dlg, 5))->styleSheet().contains(QStringLiteral("#ffffff")));
    EXPECT_TRUE(dlg.dayCell(indexOfDay(dlg, 14))->styleSheet().contains(QStringLiteral("#ffccff")));
    // May 2026 starts on a Friday, so the first cell belongs to no day of the month and has the
    // blank colour.
    EXPECT_TRUE(dlg.dayCell(0)->styleSheet().contains(QStringLiteral("#eaeaea")));
    EXPECT_EQ(dlg.holidayList()->topLevelItemCount(), 3);
    EXPECT_EQ(dlg.holidayList()->topLevelItem(0)->text(0), QStringLiteral("monthly-Saturday"));
    EXPECT_FALSE(dlg.holidayCheck()->isEnabled());
}

TEST_F(CalendarDialogTest, TheBoxesFollowThePanelsDay)
{
    CCalendarConfigDlg dlg(dravik::openProject(), dravik::session(), nullptr, kToday);
    dlg.LoadCalendar();
    dlg.editor().clickCell(MonthGrid::codeOf(indexOfDay(dlg, 5)));
    dlg.refresh();
    EXPECT_TRUE(dlg.weeklyCheck()->isEnabled());
    EXPECT_EQ(dlg.dateEdit()->text(), QStringLiteral("May, 5, 2026"));
    EXPECT_EQ(dlg.commentEdit()->toPlainText(), QStringLiteral("Working day"));

    // Asking for a cell's menu also moves the panel to that day, as the date box shows below, and
    // the menu command that follows acts on the panel's day. The caller owns the menu.
    std::unique_ptr<QMenu> menu(dlg.cellMenuFor(indexOfDay(dlg, 6)));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("Set"));
    EXPECT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(dlg.dateEdit()->text(), QStringLiteral("May, 6, 2026"));
    EXPECT_FALSE(dlg.weeklyCheck()->isEnabled());

    m_prompt.answerText(QStringLiteral("Fair"));
    dlg.runMenuCommand(calendar_id::kSetAsHoliday);
    EXPECT_TRUE(dlg.dayCell(indexOfDay(dlg, 6))->styleSheet().contains(QStringLiteral("#ffffcc")));
    // The menu is built from the day's present state, so it has to be asked for again: the earlier
    // one still describes a working day.
    menu.reset(dlg.cellMenuFor(indexOfDay(dlg, 6)));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("Other"));
    EXPECT_TRUE(menu->actions().at(2)->isChecked()); // "Holiday"
    EXPECT_FALSE(menu->actions().at(0)->isChecked());
    EXPECT_EQ(dlg.holidayList()->topLevelItem(0)->text(1), QStringLiteral("May, 6, 2026"));
}

TEST_F(CalendarDialogTest, AToolTipShowsAHolidaysCommentAsItsCharacters)
{
    // The comment itself holds angle brackets and an ampersand, so it tests both the reading of
    // the entry up to its last bracket and the escaping in the tip.
    stored() = "<CALENDER>\n<YEARLY>\n<5,14,<b>x</b> & <i>y</i>>\n<ENDYEARLY>\n<MONTHLY>\n<ENDMONTHLY>\n"
               "<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n";
    CCalendarConfigDlg dlg(dravik::openProject(), dravik::session(), nullptr, kToday);
    dlg.LoadCalendar();
    dlg.show();
    QLabel* cell = dlg.dayCell(indexOfDay(dlg, 14));
    const QPoint at = cell->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, cell->mapToGlobal(at));
    QCoreApplication::sendEvent(cell, &help);
    ASSERT_TRUE(QToolTip::isVisible());
    // What the tip shows, as a reader sees it.
    QTextDocument shown;
    // Rendering the tip undoes its escaping. A comment put in unescaped would lose its tags here
    // and come out as "x & y".
    shown.setHtml(QToolTip::text());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("<b>x</b> & <i>y</i>"));
    // The tip belongs to the whole application, not to the dialog, and could otherwise still be
    // visible in a later test.
    QToolTip::hideText();
}

TEST_F(CalendarDialogTest, OkClosesOnlyOnceTheCalendarIsStored)
{
    CCalendarConfigDlg dlg(dravik::openProject(), dravik::session(), nullptr, kToday);
    dlg.LoadCalendar();
    dlg.show();
    // A write that fails with this result must leave the dialog open, so that the user's changes
    // are not lost.
    m_state.writeResult = -1000;
    dlg.OnOkButton();
    EXPECT_TRUE(dlg.isVisible());
    // Negative too, yet the dialog takes this result as stored and closes: the sign alone does not
    // tell a failure.
    m_state.writeResult = -406;
    dlg.OnOkButton();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(stored(), calendartest::kEmptyCalendar);
}

// Apply stores and the windows draw the new calendar, but the plan's dates are worked out again
// only once the editor closes with Ok: a Cancel after Apply leaves them as they were.
TEST_F(CalendarDialogTest, ThePlansDatesFollowTheCalendarOnlyAfterOk)
{
    stored() = calendartest::kEmptyCalendar;
    // The project is shared by both passes and outlives each dialog, so the spies are made once
    // and cleared at the start of a pass.
    QSignalSpy drawn(&dravik::openProject(), &COpenProject::calendarChanged);
    QSignalSpy dated(&dravik::openProject(), &COpenProject::datesFromCalendarWanted);
    for (const bool ok : { false, true }) {
        SCOPED_TRACE(ok ? "Apply, then Ok" : "Apply, then Cancel");
        drawn.clear();
        dated.clear();
        CCalendarConfigDlg dlg(dravik::openProject(), dravik::session(), nullptr, kToday);
        dlg.LoadCalendar();
        dlg.show();
        m_prompt.answerText(QStringLiteral("x"));
        // What the first pass applied stays stored despite its Cancel, so the second pass presses
        // another weekday's heading to make a change of its own.
        dlg.editor().clickHeader(ok ? 1 : 7);
        dlg.OnApply();
        EXPECT_EQ(drawn.count(), 1);
        EXPECT_EQ(dated.count(), 0);
        if (ok)
            dlg.OnOkButton();
        else
            dlg.reject();
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dated.count(), ok ? 1 : 0);
    }
}

// A calendar that could not be read takes no holiday: nothing entered there could ever be stored.
TEST_F(CalendarDialogTest, ACalendarThatWasNotReadTakesNoHoliday)
{
    // Has to be set before LoadCalendar(), which is where the reading fails.
    m_state.readResult = -3;
    CCalendarConfigDlg dlg(dravik::openProject(), dravik::session(), nullptr, kToday);
    dlg.LoadCalendar();
    dlg.show();
    m_prompt.clear();
    const QString before = dlg.editor().text();
    // A press on every day and weekday heading: the headings would make their days holidays.
    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The events go to the labels themselves, not to editor() as in the other cases, so the
    // dialog's own handling of the mouse is covered as well. Labels that are neither days nor
    // headings get a press too, which must also change nothing.
    for (QLabel* header : dlg.findChildren<QLabel*>())
        QCoreApplication::sendEvent(header, &press);
    dlg.OnReset();
    dlg.runMenuCommand(calendar_id::kSetAsHoliday);
    EXPECT_EQ(dlg.editor().text(), before);
    EXPECT_EQ(dlg.cellMenuFor(indexOfDay(dlg, 14)), nullptr);
    for (QCheckBox* box : dlg.findChildren<QCheckBox*>())
        EXPECT_FALSE(box->isEnabled()) << box->text().toStdString();
    EXPECT_TRUE(m_state.writes.empty());
}

TEST_F(CalendarDialogTest, CancelStoresNothing)
{
    stored() = calendartest::kEmptyCalendar;
    CCalendarConfigDlg dlg(dravik::openProject(), dravik::session(), nullptr, kToday);
    dlg.LoadCalendar();
    dlg.show();
    m_prompt.answerText(QStringLiteral("x"));
    // Makes a real change first; without it, an empty list of writes would prove nothing about
    // Cancel.
    dlg.editor().clickHeader(1);
    dlg.reject();
    EXPECT_TRUE(m_state.writes.empty());
    EXPECT_EQ(stored(), calendartest::kEmptyCalendar);
}

TEST_F(CalendarDialogTest, TheCommentBoxTakesAtMost79Characters)
{
    CHolidayCommentDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Tembrel - Calender"));
    // Goes 21 characters past the limit; the result is the first 79, cut without a refusal.
    dlg.commentEdit()->setText(QString(100, u'a'));
    dlg.accept();
    EXPECT_EQ(dlg.m_strComment, QString(79, u'a'));
}

TEST_F(CalendarDialogTest, ImportDialogPreviewsTheFileAsATree)
{
    CImportCalendarDlg dlg(dravik::openProject(), dravik::session());
    QAbstractItemModelTester tester(dlg.tree()->model());
    // No file is opened between construction and these checks: the root and its three branches are
    // there from the start.
    ASSERT_EQ(dlg.tree()->topLevelItemCount(), 1);
    QTreeWidgetItem* root = dlg.tree()->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Holiday List"));
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->child(1)->text(0), QStringLiteral("Weekly Holidays"));
}

TEST_F(CalendarDialogTest, TheFrameCommandsFollowTheUsersRole)
{
    CProjMgmtApp app;
    EXPECT_EQ(app.frameCommand(cmd::kCalendar), nullptr);
    registerCalendarCommands(app, app.windowContext());
    for (int id :
        { cmd::kCalendar, calendarcmd::kConfigureCalendar, calendarcmd::kImportCalendar, calendarcmd::kExportCalendar })
        ASSERT_NE(app.frameCommand(id), nullptr) << id;
    // The rows are kept by reference and enabled() is asked anew each time, so the changes of
    // role, rights and project below show without registering again.
    const CommandRow& calendar = *app.frameCommand(cmd::kCalendar);
    const CommandRow& exchange = *app.frameCommand(calendarcmd::kImportCalendar);
    EXPECT_TRUE(calendar.enabled());
    session().userRole = Session::kProjectLeader;
    EXPECT_FALSE(calendar.enabled());
    EXPECT_TRUE(exchange.enabled());
    UserRights rights{};
    // This one right gives a project leader the calendar command, which the role alone does not;
    // import was open to the leader already.
    rights[0] = true;
    openProject().setUserRights(rights);
    EXPECT_TRUE(calendar.enabled());
    // The right granted above is still set, so this shows that it does not help a user of this
    // role.
    session().userRole = 3;
    EXPECT_FALSE(calendar.enabled());
    EXPECT_FALSE(exchange.enabled());
    // Leaves role 3 first, so that its refusal cannot account for the two results that follow the
    // clearing of the project.
    session().userRole = Session::kAdministrator;
    session().project.clear();
    EXPECT_FALSE(calendar.enabled());
    EXPECT_FALSE(exchange.enabled());
}

TEST_F(CalendarDialogTest, ExportCalendarAsksBeforeReplacingAFile)
{
    stored() = "<CALENDER>\n<YEARLY>\n<12,25,Christmas>\n<ENDYEARLY>\n<MONTHLY>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n"
               "<ENDCALENDER>\n";
    testsupport::TempDir dir;
    const QString typed = QString::fromStdString(dir.file("Demo").string());
    {
        // The inner scope closes the file, so its contents are on disk before the export looks at
        // it.
        QFile f(typed);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    CProjMgmtApp app;
    registerCalendarCommands(app, app.windowContext());
    int asked = 0;
    // The first call names the existing file and the second returns an empty name, as a cancelled
    // dialog does. Answering No to the replace question leads back to the chooser, hence two
    // calls; without the empty name the question would come round again.
    const SaveFileDialog::Chooser previous = SaveFileDialog::setChooser(
        [&](QWidget*, const QString&, const QString&, const QString&) { return ++asked == 1 ? typed : QString(); });
    m_prompt.answer(PromptAnswer::No);
    app.frameCommand(calendarcmd::kExportCalendar)->run();
    // The chooser is shared by the whole program and this one refers to local variables, so it
    // must not outlive the test.
    SaveFileDialog::setChooser(previous);
    // A calendar file's name is used as typed.
    EXPECT_EQ(m_prompt.texts(), QStringList{ SaveFileName::kReplaceQuestion.arg(typed) });
    EXPECT_EQ(asked, 2);
    QFile f(typed);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

// Export Calendar in a program run under a file-size limit smaller than the calendar: the write fails
// and is told as a full disk is, the earlier file stays whole, and the program goes on. The program
// runs in a child process that starts as any process does, with the signal a write past the limit
// raises left to its default action: only the program's own start-up turns that into a failed write.
TEST_F(CalendarDialogTest, AFileSizeLimitFailsTheExportAndTheProgramGoesOn)
{
    // In this style the child starts the test binary afresh and runs this test from its beginning,
    // so it makes its own folder and its own earlier file before it reaches the program below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    stored() = "<CALENDER>\n<YEARLY>\n<12,25,Christmas>\n<ENDYEARLY>\n<MONTHLY>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n"
               "<ENDCALENDER>\n";
    testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("P1.cal").string());
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("old");
    }
    const auto program = [&] {
        std::signal(SIGXFSZ, SIG_DFL);
        // Should the signal end the child after all, it leaves no core file.
        const rlimit noCore{ 0, 0 };
        ::setrlimit(RLIMIT_CORE, &noCore);
        rlimit unlimited{};
        ::getrlimit(RLIMIT_FSIZE, &unlimited);
        rlimit limit = unlimited;
        // The calendar's first two lines alone take 20 bytes, so the export cannot fit in 16. Only
        // the soft limit is lowered: the hard one stays, which lets the process raise it again
        // afterwards without privileges.
        limit.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &limit);

        CProjMgmtApp app;
        registerCalendarCommands(app, app.windowContext());
        SaveFileDialog::setChooser([&](QWidget*, const QString&, const QString&, const QString&) { return path; });
        m_prompt.answer(PromptAnswer::Yes); // replace the earlier file
        app.frameCommand(calendarcmd::kExportCalendar)->run();

        // What was told goes to a file too, which the limit would cut.
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        std::fprintf(stderr, "%s\n", m_prompt.texts().join(QLatin1Char('|')).toLocal8Bit().constData());
        QFile kept(path);
        const bool whole = kept.open(QIODevice::ReadOnly) && kept.readAll() == "old";
        std::filesystem::remove_all(dir.path()); // the child's own folder: it ends without its destructors
        // Ends the child at once with the verdict on the earlier file as its exit code, so nothing
        // after the death test runs there.
        std::_Exit(whole ? 0 : 1);
    };
    // Checks three things together: the child was not ended by a signal, the earlier file still
    // reads "old", and the message names the file and gives the system's reason. The parent never
    // runs the lambda, so its own limits, signals and chooser stay as they were.
    EXPECT_EXIT(program(), ::testing::ExitedWithCode(0), "P1\\.cal'\nFile too large");
}

} // namespace
} // namespace dravik
