/*
 * Drives the settings dialogs without a user: a test builds a dialog or page, sets its widgets or
 * calls its handlers directly, and then checks the outcome, the stored settings and the messages
 * shown. The fixture supplies an application and a main frame, while m_prompt records the
 * questions and gives scripted answers, and m_module answers for the server and records the calls
 * made to it. Answers have to be scripted before the action that needs them, because the dialogs
 * ask while they handle it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/server/ombrix7_client.h"
#include "core/model/open_project.h"
#include "core/session.h"
#include "settings/change_user_password_dlg.h"
#include "settings/config_server_dlg.h"
#include "settings/delete_project_dlg.h"
#include "settings/modify_status_page.h"
#include "settings/pref_advanced_page.h"
#include "settings/pref_colors_page.h"
#include "settings/pref_task_list_page.h"
#include "settings/preference_sheet.h"
#include "settings/server_choice.h"
#include "settings/template_sheet.h"
#include "settings/warnings_dlg.h"
#include "shell/main_frame.h"
#include "shell/proj_mgmt_app.h"
#include "tests/shell/shell_fixture.h"
#include "widgets/color_button.h"
#include "widgets/color_popup.h"
#include "widgets/color_table.h"

namespace {

using namespace dravik;

class SettingsDialogs : public shelltest::ShellTest {
protected:
    SettingsDialogs()
    {
        // The work folder is set first, so the frame is created with it already in place. A frame
        // that fails to create is reported here but doesn't stop the test.
        m_app.setWorkFolder(QString::fromStdString(m_dir.path().string()));
        m_frame = new CMainFrame(m_app);
        EXPECT_TRUE(m_frame->OnCreate());
    }
    // Members are destroyed after this body, so the frame goes before the m_app it was built with.
    ~SettingsDialogs() override { delete m_frame; }

    static QStringList tabTitles(const QTabWidget* tabs)
    {
        QStringList out;
        for (int i = 0; i < tabs->count(); ++i)
            out << tabs->tabText(i);
        return out;
    }
    static QStringList buttonTexts(const QWidget* dialog)
    {
        QStringList out;
        for (const QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons())
            out << b->text();
        return out;
    }

    CProjMgmtApp m_app;
    CMainFrame* m_frame = nullptr;
};

TEST_F(SettingsDialogs, ThePreferencesSheetShowsThePagesItIsGivenInOrder)
{
    // The caller picks the pages: the menu gives an administrator four, the side bar gives two.
    CPropPreferenceSheet all(
        *m_frame, dravik::openProject(), dravik::session(), PreferencePages::forMenu(Session::kAdministrator, {}));
    EXPECT_EQ(tabTitles(all.tabs()), (QStringList{ "Task List", "Colors", "Privileges", "Advanced" }));
    CPropPreferenceSheet sideBar(*m_frame, dravik::openProject(), dravik::session(), PreferencePages::forSideBar());
    EXPECT_EQ(tabTitles(sideBar.tabs()), (QStringList{ "Task List", "Advanced" }));
}

// Both sheets get the same changes and the same OK; only the second brings the Colors page to the
// front, and only that one may change the new-task colour.
TEST_F(SettingsDialogs, OkStoresOnlyThePagesTheUserLookedAt)
{
    const QColor before = m_frame->displaySettings().newTask;
    CPropPreferenceSheet sheet(
        *m_frame, dravik::openProject(), dravik::session(), PreferencePages::forMenu(Session::kProjectManager, {}));
    sheet.colorsPage()->setColour(CPropPrefcList::kNewTask, QColor(0x12, 0x34, 0x56));
    sheet.colorsPage()->setColour(1286, QColor(1, 2, 3));
    sheet.OnOK();
    EXPECT_EQ(m_frame->displaySettings().newTask, before) << "Colors was never shown";

    CPropPreferenceSheet again(
        *m_frame, dravik::openProject(), dravik::session(), PreferencePages::forMenu(Session::kProjectManager, {}));
    again.tabs()->setCurrentIndex(1);
    again.colorsPage()->setColour(CPropPrefcList::kNewTask, QColor(0x12, 0x34, 0x56));
    again.colorsPage()->setColour(1286, QColor(1, 2, 3));
    again.OnOK();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(m_frame->displaySettings().newTask, QColor(0x12, 0x34, 0x56));
    // The profile stores the colour with red in the lowest byte: 1 + 2 * 256 + 3 * 65536 =
    // 0x030201.
    EXPECT_EQ(QSettings().value(QStringLiteral("ColorList/milestone Color")).toInt(), 0x030201);
}

TEST_F(SettingsDialogs, TheColorsPageStartsFromTheDefaultsOfAnEmptyProfile)
{
    // The new-task colour is the first one passed in, so it is red; the numbered colours come from
    // the page's own defaults.
    CPropPrefcList page(Qt::red, Qt::green, Qt::black);
    EXPECT_EQ(page.colour(1283), QColor(180, 175, 233));
    EXPECT_EQ(page.colour(1285), QColor(64, 128, 128));
    EXPECT_EQ(page.colour(1286), QColor(0, 215, 0));
    EXPECT_EQ(page.colour(1288), QColor(255, 0, 0));
    EXPECT_EQ(page.colour(CPropPrefcList::kNewTask), QColor(Qt::red));
}

TEST_F(SettingsDialogs, AColorsButtonOffersTheColourPopup)
{
    // The test relies on the colour in cell 13, so the colour table is reset first.
    dravik::colorTable().reset();
    CPropPrefcList page(Qt::red, Qt::green, Qt::black);
    page.show();
    bool popupShown = false;
    // The timer is queued before the click because popupShown is read as soon as the click
    // returns: the popup must be open, and events must run, while the click is still being
    // handled.
    QTimer::singleShot(0, [&popupShown] {
        auto* popup = qobject_cast<dravik::CColorPopup*>(QApplication::activePopupWidget());
        popupShown = popup != nullptr;
        if (popup)
            popup->cellButton(13)->click();
    });
    QTest::mouseClick(page.button(1283), Qt::LeftButton);
    EXPECT_TRUE(popupShown);
    EXPECT_EQ(page.colour(1283), QColor(255, 0, 0));
}

TEST_F(SettingsDialogs, DefaultColumnsLeaveCostOut)
{
    CPropPreftlist page(ViewOptions{}, QFont{});
    // All columns are switched on first, so that Cost, Priority and ActualStart being off proves
    // the default clears columns too.
    page.OnSelectAll();
    page.onDefault();
    const ViewOptions o = page.options();
    EXPECT_TRUE(o[ViewOptions::Owner] && o[ViewOptions::ReportStatus] && o[ViewOptions::PlanDuration]
        && o[ViewOptions::PlanStart] && o[ViewOptions::PlanEnd]);
    EXPECT_FALSE(o[ViewOptions::Cost] || o[ViewOptions::Priority] || o[ViewOptions::ActualStart]);
}

TEST_F(SettingsDialogs, ALimitOfZeroKeepsTheUserOnTheAdvancedPage)
{
    CPropPreferenceSheet sheet(*m_frame, dravik::openProject(), dravik::session(), PreferencePages::forSideBar());
    sheet.tabs()->setCurrentIndex(1);
    sheet.advancedPage()->limitEdit()->setText(QStringLiteral("0"));
    // Leaving the page runs its check: the sheet goes back to tab 1 and shows the message. OK then
    // runs into the same check, which gives the two messages below.
    sheet.tabs()->setCurrentIndex(0);
    EXPECT_EQ(sheet.tabs()->currentIndex(), 1);
    sheet.OnOK();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(m_prompt.texts(), (QStringList{ CPropPrefaList::kLimitTooLow, CPropPrefaList::kLimitTooLow }));

    sheet.advancedPage()->limitEdit()->setText(QStringLiteral("6"));
    sheet.OnOK();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(session().resourceLimit, 6);
}

TEST_F(SettingsDialogs, ALeaderWithoutUsageGraphsCannotChangeTheLimit)
{
    Session leader;
    leader.userRole = Session::kProjectLeader;
    CPropPrefaList page(leader, {});
    EXPECT_FALSE(page.limitEdit()->isEnabled());
    // Entry 6 is the only difference between the two pages, so it is what unlocks the limit for a
    // leader.
    UserRights usage{};
    usage[6] = true;
    CPropPrefaList allowed(leader, usage);
    EXPECT_TRUE(allowed.limitEdit()->isEnabled());
}

TEST_F(SettingsDialogs, TheTemplatesSheetHasOneTabAndItsOkReadsApply)
{
    CTemplatePps sheet(QStringLiteral("Templates"));
    sheet.page().m_strText = QStringLiteral("Response info :\t");
    sheet.show();
    EXPECT_EQ(tabTitles(sheet.tabs()), QStringList{ "Modify Status" });
    EXPECT_EQ(buttonTexts(&sheet), (QStringList{ "Apply", "Cancel", "Help" }));
    EXPECT_EQ(sheet.page().edit()->toPlainText(), QStringLiteral("Response info :\t"));
    EXPECT_FALSE(sheet.page().edit()->textCursor().hasSelection());

    // Focus is taken away and given back as the Tab key would do it, and the events are run so
    // that anything queued on the focus change is done. The text must not stay selected, or the
    // next key typed would replace it all.
    sheet.page().edit()->selectAll();
    sheet.page().edit()->clearFocus();
    sheet.page().edit()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(sheet.page().edit()->textCursor().hasSelection());

    // The edit works with a plain \n; closing with the Apply button stores the text in m_strText
    // with \r\n line ends.
    sheet.page().edit()->setPlainText(QStringLiteral("edited\nline"));
    sheet.okButton()->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(sheet.page().m_strText, QStringLiteral("edited\r\nline"));
}

TEST_F(SettingsDialogs, TheTemplatesTextScrollsWhenItOutgrowsTheBox)
{
    CTemplatePps sheet(QStringLiteral("Templates"));
    QStringList lines;
    for (int i = 0; i < 80; ++i)
        lines << QStringLiteral("Line %1 of a long template").arg(i);
    sheet.page().m_strText = lines.join(QStringLiteral("\r\n"));
    sheet.show();
    // The layout settles in the event loop, so the scroll bar is read only after the events have
    // run.
    QApplication::processEvents();
    QScrollBar* bar = sheet.page().edit()->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->maximum(), 0);
}

TEST_F(SettingsDialogs, WarningDaysOutOfRangeKeepTheDialogOpen)
{
    CWarningsDlg dlg;
    dlg.load();
    EXPECT_FALSE(dlg.daysBeforeEndEdit()->isEnabled());
    dlg.box(1149)->setChecked(true);
    EXPECT_TRUE(dlg.daysBeforeEndEdit()->isEnabled());
    // 0 and 1000000 are refused with one message each, while 999999, one below the larger value,
    // is accepted further down.
    for (const char* days : { "0", "1000000" }) {
        dlg.daysBeforeEndEdit()->setText(QString::fromLatin1(days));
        dlg.OnOK();
        EXPECT_NE(dlg.result(), QDialog::Accepted) << days;
    }
    EXPECT_EQ(m_prompt.texts().size(), 2);
    // An empty call list is tested first, since back() needs an element; the last call must not be
    // the one that sets the warnings.
    EXPECT_TRUE(m_module.methods().empty() || m_module.methods().back().dispid != IOmbrix7::kSetWarningStruct);
    dlg.daysBeforeEndEdit()->setText(QStringLiteral("999999"));
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(SettingsDialogs, ConfigureServerTakesTheSmtpServerEvenWhenItRefuses)
{
    CConfigServerDlg dlg(dravik::session());
    int downloads = 0;
    // The hook must be in place before OnInitDialog(), which calls it when the search finds no
    // server.
    dlg.showDownloadServer = [&downloads] { ++downloads; };
    dlg.OnInitDialog();
    EXPECT_EQ(downloads, 1) << "the fake module finds no server";
    dlg.serverCombo()->setEditText(QStringLiteral("quorvex"));
    // 65536 is one more than the highest port, so OK is refused, but the SMTP server is stored all
    // the same.
    dlg.portEdit()->setText(QStringLiteral("65536"));
    dlg.smtpEdit()->setText(QStringLiteral("mail.example"));
    dlg.OnOK();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(session().smtpServer, QStringLiteral("mail.example"));
    EXPECT_EQ(m_prompt.texts(), QStringList{ ServerChoice::kPortRange });
    dlg.portEdit()->setText(QStringLiteral("6901"));
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.server(), QStringLiteral("quorvex"));
    EXPECT_EQ(dlg.port(), 6901);
}

TEST_F(SettingsDialogs, ConfigureServerGoesOnAnsweringWhileTheNetworkIsSearched)
{
    // The search holds on until the window has shown it is still answering (or gives up after 5 s).
    std::atomic<bool> searching = false;
    // Set by the timer and read by the search, which may run on different threads, so it is
    // atomic.
    std::atomic<bool> answered = false;
    m_module.on(Class::Ombrix7, IOmbrix7::kDetectServer,
        { 1, [&](std::vector<com::Variant>& args) {
             searching = true;
             // If the dialog blocks its event loop, the timer can't fire and answered stays false;
             // the deadline turns that into a failed test instead of a hang.
             const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
             while (!answered && std::chrono::steady_clock::now() < giveUp)
                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
             searching = false;
             args[0].refVariant()->setBstrsKeepingType({ "Quorvex", "", "", "", "" });
         } });
    bool firedDuringSearch = false;
    bool waitCursorShown = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!searching)
            return;
        firedDuringSearch = true;
        waitCursorShown = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        // Set last, because the search may end as soon as this is true, and the cursor has to be
        // read before that.
        answered = true;
    });
    timer.start();
    CConfigServerDlg dlg(dravik::session());
    int downloads = 0;
    dlg.showDownloadServer = [&downloads] { ++downloads; };
    dlg.OnInitDialog();
    EXPECT_TRUE(firedDuringSearch) << "the window stood still while the network was searched";
    EXPECT_TRUE(waitCursorShown);
    // The wait cursor must be gone again once the search is over.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(downloads, 0);
    // findText() matches exact case by default, so Quorvex must have been listed in lower case.
    EXPECT_GE(dlg.serverCombo()->findText(QStringLiteral("quorvex")), 0);
}

TEST_F(SettingsDialogs, UserPasswordsAreShortAndLowerCase)
{
    CChangeUserPasswordDlg dlg;
    // Ten keys are typed one by one, so they pass through the edit's own input handling: the last
    // two are past the limit of eight, and the capitals become small.
    QTest::keyClicks(dlg.newEdit(), QStringLiteral("AbCdEfGhIj"));
    EXPECT_EQ(dlg.newEdit()->text(), QStringLiteral("abcdefgh"));
}

// A project once deleted cannot be retrieved: the question's Enter answer is No, and No deletes nothing.
TEST_F(SettingsDialogs, DeleteProjectAsksWithNoAsTheDefault)
{
    scriptList(IOmbrix7::kListProjects,
        QList<ProjectDetailsRecord>{ shelltest::projectRecord("alpha"), shelltest::projectRecord("beta") });
    CDeleteProjectDlg dlg(dravik::openProject(), dravik::session(), [] {});
    ASSERT_TRUE(dlg.readProjects());
    ASSERT_EQ(dlg.grid()->rowCount(), 2);
    dlg.grid()->setCurrentCell(1, 0);
    // The name is read from the grid, so the test doesn't depend on the order in which the
    // projects are listed.
    const QString chosen = dlg.grid()->item(1, 0)->text();
    m_prompt.answer(PromptAnswer::No);
    dlg.findChild<QPushButton*>(QStringLiteral("1299"))->click(); // Delete Project
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_TRUE(m_prompt.messages()[0].text.startsWith(
        QStringLiteral("Are you sure you want to delete the project '%1'?").arg(chosen)));
    EXPECT_EQ(m_prompt.messages()[0].defaultAnswer, PromptAnswer::No);
    for (const auto& call : m_module.methods())
        EXPECT_NE(call.dispid, IOmbrix7::kDeleteProject);
    EXPECT_EQ(dlg.grid()->rowCount(), 2);
}

TEST_F(SettingsDialogs, AnEmptyProjectListShowsTheHeaderAndOneEmptyRow)
{
    // The name begins with * and is left out of the grid, so the list counts as empty though one
    // record came back.
    scriptList(IOmbrix7::kListProjects, QList<ProjectDetailsRecord>{ shelltest::projectRecord("*gone") });
    CDeleteProjectDlg dlg(dravik::openProject(), dravik::session(), [] {});
    ASSERT_TRUE(dlg.readProjects());
    EXPECT_EQ(dlg.grid()->rowCount(), 1);
    EXPECT_EQ(dlg.grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Project ID"));
    EXPECT_EQ(dlg.grid()->horizontalHeaderItem(1)->text(), QStringLiteral("Project Status"));
    // The one empty row stands for no project, so deleting it asks nothing.
    dlg.onDeleteProject();
    EXPECT_TRUE(m_prompt.texts().isEmpty());
}

} // namespace
