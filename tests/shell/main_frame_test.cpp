#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QDir>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "core/model/open_project.h"
#include "core/server/ombrix7_client.h"
#include "core/model/task_list.h"
#include "settings/settings_commands.h"
#include "shell/command_ids.h"
#include "shell/document_template.h"
#include "shell/frame_commands.h"
#include "shell/display_settings.h"
#include "shell/main_frame.h"
#include "shell/progress_dlg.h"
#include "shell/proj_mgmt_app.h"
#include "shell/side_bar.h"
#include "shell/view_kind.h"
#include "shell/window_command.h"
#include "shell/window_context.h"
#include "shell/window_services.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace cmd = dravik::cmd;
namespace settingscmd = dravik::settingscmd;
namespace bar = dravik::bar;

class PlainView : public dravik::CView {
    Q_OBJECT
};

// A window frame that fills the work area whenever it is shown, as every project window does.
class FillingFrame : public dravik::CChildFrame {
    Q_OBJECT
protected:
    void showEvent(QShowEvent* event) override
    {
        dravik::CChildFrame::showEvent(event);
        if (!isMaximized())
            showMaximized();
    }
};

class PlainDocument : public dravik::CDocument {
    Q_OBJECT
public:
    // Scripted answer to the save question.
    static inline bool allowClose = true;
    static inline int asked = 0;
    bool saveModified() override
    {
        ++asked;
        return allowClose;
    }
};

class MainFrameTest : public shelltest::ShellTest {
protected:
    MainFrameTest()
    {
        PlainDocument::allowClose = true;
        PlainDocument::asked = 0;
        m_app.setWorkFolder(QString::fromStdString(m_dir.path().string()));
        m_app.addDocTemplate(
            dravik::kViewPlan, dravik::CDocTemplate::create<PlainDocument, dravik::CChildFrame, PlainView>(bar::kPlan));
        m_app.addDocTemplate(dravik::kViewResourceList,
            dravik::CDocTemplate::create<PlainDocument, dravik::CChildFrame, PlainView>(bar::kResourceList));
        // A folder's line in the frame's menus, whose handler comes later.
        const dravik::CommandRow warnings[] = { { { 4040, settingscmd::kSetWarnings, "&Options", "Set &Warnings...",
            dravik::FrameRule::ProjectLeaderOrAbove, dravik::FrameRoute::Folder } } };
        m_app.addCommands(warnings);
        m_frame = new dravik::CMainFrame(m_app);
        EXPECT_TRUE(m_frame->OnCreate());
        m_frame->resize(1000, 700);
        m_frame->show();
        QList<dravik::TaskListRecord> records = shelltest::reservedRecords();
        records << shelltest::taskRecord(100011, QStringLiteral("1"));
        scriptList(dravik::IOmbrix7::kListReports, records);
    }
    ~MainFrameTest() override
    {
        m_app.closeAllDocuments();
        delete m_frame;
    }

    int listReportsCalls() const
    {
        int n = 0;
        for (const auto& call : m_module.methods())
            n += call.dispid == dravik::IOmbrix7::kListReports;
        return n;
    }
    bool shown(int toolBarId) const { return m_frame->toolBar(toolBarId)->isVisibleTo(m_frame); }
    void trigger(int id)
    {
        m_frame->updateCommandUi();
        QAction* a = m_frame->commandAction(id);
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    }

    dravik::CProjMgmtApp m_app;
    dravik::CMainFrame* m_frame = nullptr;
};

TEST_F(MainFrameTest, OpensWithItsToolbarsStatusPaneAndSideBar)
{
    for (int id : { bar::kMain, bar::kPlan, bar::kGraphs, bar::kGantt, bar::kResourceList, bar::kCostGraphs,
             bar::kUsage, bar::kTaskList })
        ASSERT_NE(m_frame->toolBar(id), nullptr) << id;
    EXPECT_TRUE(shown(bar::kMain));
    for (int id :
        { bar::kPlan, bar::kGraphs, bar::kGantt, bar::kResourceList, bar::kCostGraphs, bar::kUsage, bar::kTaskList })
        EXPECT_FALSE(shown(id)) << id;
    EXPECT_EQ(m_frame->ganttScaleBox()->currentText(), QStringLiteral("Days"));
    EXPECT_EQ(m_frame->taskFilterBox()->count(), 26);
    EXPECT_EQ(m_frame->taskFilterBox()->currentText(), QStringLiteral("All Tasks"));
    EXPECT_EQ(m_frame->graphKindBox()->itemText(4), QStringLiteral("Tasks Vs Actual Completion"));
    EXPECT_TRUE(m_frame->sideBar()->isVisible());
    EXPECT_EQ(m_frame->windowTitle(), dravik::CMainFrame::kActiveTitle);
    m_frame->setLoginLine(QStringLiteral("admin logged in : prj"));
    EXPECT_EQ(m_frame->loginPane()->text(), QStringLiteral("admin logged in : prj"));
}

// The windows see the frame only through the context they were handed: its toolbar boxes, whose
// changes the choices announce, its login line and its services, all gone with the frame.
TEST_F(MainFrameTest, HandsItsBoxesStatusLineAndServicesToTheWindowsContext)
{
    using Box = dravik::CToolBarChoices::Box;
    dravik::WindowContext& context = m_app.windowContext();
    m_app.setMainFrame(m_frame);
    ASSERT_EQ(context.services(), static_cast<dravik::WindowServices*>(m_frame));
    EXPECT_EQ(context.dialogParent(), m_frame);
    dravik::CToolBarChoices& choices = context.choices();
    EXPECT_EQ(choices.ganttScaleBox(), m_frame->ganttScaleBox());
    EXPECT_EQ(choices.ganttResourceBox(), m_frame->ganttResourceBox());
    EXPECT_EQ(choices.taskFilterBox(), m_frame->taskFilterBox());
    EXPECT_EQ(choices.usageChoiceBox(), m_frame->usageChoiceBox());
    EXPECT_EQ(choices.graphKindBox(), m_frame->graphKindBox());

    QList<Box> announced;
    QObject::connect(&choices, &dravik::CToolBarChoices::changed, m_frame, [&announced](Box b) { announced << b; });
    m_frame->ganttScaleBox()->setCurrentIndex(2);
    m_frame->taskFilterBox()->setCurrentIndex(1);
    EXPECT_EQ(announced, (QList<Box>{ Box::GanttScale, Box::TaskFilter }));

    context.status().setLoginLine(QStringLiteral("       "));
    EXPECT_EQ(m_frame->loginPane()->text(), QStringLiteral("       "));

    delete m_frame;
    m_frame = nullptr;
    EXPECT_EQ(context.services(), nullptr);
    EXPECT_EQ(context.dialogParent(), nullptr);
    EXPECT_EQ(choices.ganttScaleBox(), nullptr);
    EXPECT_EQ(m_app.mainFrame(), nullptr);
}

TEST_F(MainFrameTest, AViewCommandOpensAWindowOnceAndActivatesItTheSecondTime)
{
    trigger(cmd::kViewPlanTasks);
    ASSERT_EQ(m_frame->mdiArea()->subWindowList().size(), 1);
    QMdiSubWindow* plan = m_frame->mdiArea()->subWindowList().first();
    EXPECT_EQ(listReportsCalls(), 1);
    EXPECT_EQ(dravik::g_taskList.count(), 1);
    EXPECT_TRUE(shown(bar::kPlan));
    EXPECT_EQ(m_app.m_nViewKind, 0);

    trigger(cmd::kViewResourceList);
    ASSERT_EQ(m_frame->mdiArea()->subWindowList().size(), 2);
    EXPECT_NE(m_frame->mdiArea()->activeSubWindow(), plan);
    EXPECT_TRUE(shown(bar::kResourceList));
    EXPECT_FALSE(shown(bar::kPlan));

    trigger(cmd::kViewPlanTasks);
    EXPECT_EQ(m_frame->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(m_frame->mdiArea()->activeSubWindow(), plan);
    EXPECT_EQ(listReportsCalls(), 1) << "activating does not reload the plan";
    EXPECT_TRUE(shown(bar::kPlan));
    EXPECT_EQ(static_cast<dravik::CChildFrame*>(plan)->viewKind(), dravik::kViewPlan);
}

// Notes, when the plan's progress window first shows, how far the command had got by then.
class ProgressWatch : public QObject {
public:
    explicit ProgressWatch(std::function<void()> seen)
        : m_seen(std::move(seen))
    {
        QApplication::instance()->installEventFilter(this);
    }
    ~ProgressWatch() override { QApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<dravik::CProgressDlg*>(watched) && m_seen) {
            m_seen();
            m_seen = {};
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_seen;
};

// After the task list, the plan is read again: the load's progress is up before the task list is let
// go and before the plan is read, not once they are done.
TEST_F(MainFrameTest, ThePlanAfterTheTaskListShowsItsProgressBeforeItLetsGoOrReads)
{
    m_app.addDocTemplate(dravik::kViewTaskList,
        dravik::CDocTemplate::create<PlainDocument, dravik::CChildFrame, PlainView>(bar::kTaskList));
    trigger(cmd::kViewTaskList);
    ASSERT_EQ(m_frame->mdiArea()->subWindowList().size(), 1);
    ASSERT_EQ(listReportsCalls(), 1);

    int readsThen = -1;
    qsizetype windowsThen = -1;
    {
        const ProgressWatch watch([&] {
            readsThen = listReportsCalls();
            windowsThen = m_frame->mdiArea()->subWindowList().size();
        });
        trigger(cmd::kViewPlanTasks);
    }
    EXPECT_EQ(readsThen, 1);
    EXPECT_EQ(windowsThen, 1) << "the task list was still there";
    EXPECT_EQ(listReportsCalls(), 2);
    ASSERT_EQ(m_frame->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(
        static_cast<dravik::CChildFrame*>(m_frame->mdiArea()->subWindowList().first())->viewKind(), dravik::kViewPlan);
}

// The first window opens as the frame is still being mapped; a view command given before the frame
// is shown again by the window system must leave its own window in front once it is.
TEST_F(MainFrameTest, AViewCommandDuringTheFirstWindowsOpeningKeepsItsWindowInFront)
{
    m_app.addDocTemplate(
        dravik::kViewPlan, dravik::CDocTemplate::create<PlainDocument, FillingFrame, PlainView>(bar::kPlan));
    m_app.addDocTemplate(dravik::kViewResourceList,
        dravik::CDocTemplate::create<PlainDocument, FillingFrame, PlainView>(bar::kResourceList));
    m_frame->OnOpenProjectViews();
    QMdiSubWindow* plan = m_frame->mdiArea()->activeSubWindow();
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->isMaximized());
    // Opening the asked window only takes the plan window's activation away. A plan window restored
    // and maximised again on the way is active again for a moment, and a maximising show that the
    // window system delivers late brings it back in front for good.
    QList<Qt::WindowStates> planStates;
    QObject::connect(plan, &QMdiSubWindow::windowStateChanged, plan,
        [&planStates](Qt::WindowStates, Qt::WindowStates now) { planStates.append(now); });
    trigger(cmd::kViewResourceList);
    EXPECT_EQ(planStates, QList<Qt::WindowStates>{ Qt::WindowMaximized });
    QMdiSubWindow* asked = m_frame->mdiArea()->activeSubWindow();
    ASSERT_NE(asked, plan);
    EXPECT_TRUE(asked->isMaximized());

    // What the window system does when the frame appears late: every window in it is shown again.
    m_frame->hide();
    m_frame->show();
    QApplication::processEvents();
    EXPECT_EQ(m_frame->mdiArea()->activeSubWindow(), asked);
    EXPECT_TRUE(asked->isMaximized());
    EXPECT_TRUE(shown(bar::kResourceList));
    EXPECT_FALSE(shown(bar::kPlan));
}

TEST_F(MainFrameTest, ViewCommandsFollowTheRulesAndNeedTheirWindow)
{
    dravik::Session& s = dravik::session();
    s.userRole = 8;
    dravik::openProject().setUserRights({});
    m_frame->updateCommandUi();
    EXPECT_FALSE(m_frame->commandAction(cmd::kViewPlanTasks)->isEnabled());
    // The Gantt chart is allowed to everybody but has no window in this program yet.
    EXPECT_FALSE(m_frame->commandAction(cmd::kViewGantt)->isEnabled());
    EXPECT_FALSE(m_frame->sideBar()->button(cmd::kViewPlanTasks)->isEnabled());
    dravik::openProject().setUserRight(0, true);
    m_frame->updateCommandUi();
    EXPECT_TRUE(m_frame->commandAction(cmd::kViewPlanTasks)->isEnabled());
    EXPECT_TRUE(m_frame->sideBar()->button(cmd::kViewPlanTasks)->isEnabled());
    s.project.clear();
    m_frame->updateCommandUi();
    EXPECT_FALSE(m_frame->commandAction(cmd::kViewPlanTasks)->isEnabled());
}

TEST_F(MainFrameTest, OpeningTheProjectGivesManagersThePlan)
{
    dravik::session().project.clear();
    m_frame->OnOpenProjectViews();
    EXPECT_TRUE(m_frame->mdiArea()->subWindowList().isEmpty());
    dravik::session().project = QStringLiteral("prj");
    m_frame->OnOpenProjectViews();
    ASSERT_EQ(m_frame->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(
        static_cast<dravik::CChildFrame*>(m_frame->mdiArea()->subWindowList().first())->viewKind(), dravik::kViewPlan);
}

// A plan window shows a project: with none logged in, asking for one (by a command that was enabled
// a moment ago, or by the start-up's hand-over) opens nothing and says why.
TEST_F(MainFrameTest, NoProjectWindowOpensWithoutAProject)
{
    struct Case {
        const char* name;
        QString project;
        int role;
    };
    for (const Case& c : { Case{ "no project", QString(), dravik::Session::kAdministrator },
             Case{ "not logged in", QStringLiteral("prj"), 0 } }) {
        SCOPED_TRACE(c.name);
        dravik::session().project = c.project;
        dravik::session().userRole = c.role;
        for (void (dravik::CMainFrame::*command)() :
            { &dravik::CMainFrame::onViewPlanTasks, &dravik::CMainFrame::onViewResourceList }) {
            m_frame->statusBar()->clearMessage();
            (m_frame->*command)();
            EXPECT_TRUE(m_frame->mdiArea()->subWindowList().isEmpty());
            EXPECT_EQ(m_frame->statusBar()->currentMessage(), dravik::CMainFrame::kNoProjectMessage);
        }
    }
    EXPECT_EQ(listReportsCalls(), 0);
    EXPECT_TRUE(m_prompt.messages().empty());
}

TEST_F(MainFrameTest, ClosingTheProjectWindowsCanBeCancelledByTheSaveQuestion)
{
    trigger(cmd::kViewPlanTasks);
    PlainDocument::allowClose = false;
    EXPECT_FALSE(m_frame->closeProjectWindows());
    EXPECT_EQ(m_frame->mdiArea()->subWindowList().size(), 1);
    PlainDocument::allowClose = true;
    EXPECT_TRUE(m_frame->closeProjectWindows());
    EXPECT_TRUE(m_frame->mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainFrameTest, TheQuitQuestionDecidesAndOnlyYesWritesTheViewOptions)
{
    const QString file = QString::fromStdString(m_dir.file("Dvk/prjset.cfg").string());
    QDir().mkpath(m_app.dvkFolder());
    m_prompt.answer(dravik::PromptAnswer::No);
    EXPECT_FALSE(m_frame->OnClose());
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(m_prompt.texts(), QStringList{ QStringLiteral("Do you want to quit ?") });

    m_prompt.answer(dravik::PromptAnswer::Yes);
    EXPECT_TRUE(m_frame->OnClose());
    EXPECT_FALSE(m_frame->isVisible());
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(MainFrameTest, TaskColoursComeBackFromTheProfileAsTheyWereSaved)
{
    // Red alone, and colours whose red and blue differ, so that a swap of the two shows.
    const QColor colours[] = { QColor(255, 0, 0), QColor(0x12, 0x34, 0x56), QColor(0xC0, 0x80, 0x01) };
    m_frame->setTaskColours(colours[0], colours[1], colours[2]);
    m_frame->LoadProfileSettings(true);
    // The profile keeps each colour with red in its low byte.
    QSettings settings;
    EXPECT_EQ(settings.value(QStringLiteral("ColorList/New Task")).toInt(), 0x0000FF);
    EXPECT_EQ(settings.value(QStringLiteral("ColorList/Open Task")).toInt(), 0x563412);
    EXPECT_EQ(settings.value(QStringLiteral("ColorList/Closed Task")).toInt(), 0x0180C0);

    // A restart: the frame starts from other colours and reads the profile, twice over.
    for (int restart = 0; restart < 2; ++restart) {
        m_frame->setTaskColours(QColor(1, 2, 3), QColor(1, 2, 3), QColor(1, 2, 3));
        m_frame->LoadProfileSettings(false);
        const dravik::DisplaySettings display = m_frame->displaySettings();
        EXPECT_EQ(display.newTask, colours[0]) << "restart " << restart;
        EXPECT_EQ(display.openTask, colours[1]) << "restart " << restart;
        EXPECT_EQ(display.closedTask, colours[2]) << "restart " << restart;
        m_frame->LoadProfileSettings(true);
    }
}

// Quitting writes the profile only when something in it changed: a rewrite is a locked, synced file
// replacement, which a busy disk makes slow.
TEST_F(MainFrameTest, AnUnchangedProfileIsNotWrittenAgain)
{
    m_frame->LoadProfileSettings(true);
    const std::filesystem::path file = QSettings().fileName().toStdString();
    const auto inode = [&file] {
        struct stat st { };
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t first = inode();
    ASSERT_NE(first, ino_t(0));
    m_frame->LoadProfileSettings(true);
    EXPECT_EQ(inode(), first);
    const dravik::DisplaySettings display = m_frame->displaySettings();
    m_frame->setTaskColours(display.newTask, QColor(0x12, 0x34, 0x56), display.closedTask);
    m_frame->LoadProfileSettings(true);
    EXPECT_NE(inode(), first);
    EXPECT_EQ(QSettings().value(QStringLiteral("ColorList/Open Task")).toInt(), 0x563412);
}

TEST_F(MainFrameTest, TheSideBarHidesAndComesBackThroughTheViewMenu)
{
    EXPECT_FALSE(m_frame->commandAction(cmd::kShowSideBar)->isEnabled());
    m_frame->commandAction(cmd::kHideSideBar)->trigger();
    EXPECT_FALSE(m_frame->sideBar()->isVisible());
    EXPECT_TRUE(m_frame->commandAction(cmd::kShowSideBar)->isEnabled());
    m_frame->commandAction(cmd::kShowSideBar)->trigger();
    EXPECT_TRUE(m_frame->sideBar()->isVisible());
    EXPECT_FALSE(m_frame->commandAction(cmd::kShowSideBar)->isEnabled());
}

// Across the top of the side bar a blank button that does nothing; the bar's own hide button, the
// Preferences button and its label are there but neither seen nor usable, whatever the commands allow.
TEST_F(MainFrameTest, TheSideBarKeepsItsBlankButtonDisabledAndItsPreferencesHidden)
{
    const dravik::CMainDialogBar* bar = m_frame->sideBar();
    const auto* blank = qobject_cast<const QPushButton*>(bar->button(dravik::CMainDialogBar::kBlankButtonId));
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(blank->isVisible());
    EXPECT_FALSE(blank->isEnabled());
    EXPECT_TRUE(blank->text().isEmpty());

    m_frame->commandAction(cmd::kSideBarPreferences)->setEnabled(true);
    m_frame->updateCommandUi();
    EXPECT_TRUE(m_frame->sideBar()->button(cmd::kViewPlanTasks)->isEnabled());
    const QAbstractButton* preferences = bar->button(cmd::kSideBarPreferences);
    const QLabel* label = bar->label(cmd::kSideBarPreferences);
    ASSERT_NE(preferences, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Preferences"));
    const QAbstractButton* hide = bar->button(cmd::kHideSideBar);
    ASSERT_NE(hide, nullptr);
    for (const QWidget* w : std::initializer_list<const QWidget*>{ preferences, label, hide }) {
        EXPECT_TRUE(w->isHidden()) << w->metaObject()->className();
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    }
    EXPECT_TRUE(bar->label(cmd::kViewUsageGraphs)->isVisible());
}

TEST_F(MainFrameTest, AFolderCommandWaitsForItsRegistrationAndItsRule)
{
    int runs = 0;
    m_frame->updateCommandUi();
    EXPECT_FALSE(m_frame->commandAction(settingscmd::kSetWarnings)->isEnabled());
    const dravik::CommandRow handler[]
        = { { { 0, settingscmd::kSetWarnings, nullptr, nullptr, dravik::FrameRule::Always, dravik::FrameRoute::Folder },
            {}, [&runs] { ++runs; } } };
    m_app.addCommands(handler);
    m_frame->updateCommandUi();
    ASSERT_TRUE(m_frame->commandAction(settingscmd::kSetWarnings)->isEnabled());
    m_frame->commandAction(settingscmd::kSetWarnings)->trigger();
    EXPECT_EQ(runs, 1);

    // A team member may not set warnings, registered or not.
    dravik::session().userRole = 3;
    m_frame->updateCommandUi();
    EXPECT_FALSE(m_frame->commandAction(settingscmd::kSetWarnings)->isEnabled());
    m_frame->runFrameCommand(settingscmd::kSetWarnings);
    EXPECT_EQ(runs, 1);
    // Commands nobody carries out stay disabled.
    EXPECT_FALSE(m_frame->commandAction(cmd::kEstimation)->isEnabled());
    EXPECT_FALSE(m_frame->commandAction(cmd::kFilePrintSetup)->isEnabled());
    EXPECT_TRUE(m_frame->commandAction(cmd::kHelpFaq)->isEnabled());
}

TEST_F(MainFrameTest, TheSessionEndAsksAboutAModifiedPlanOnlyWhenItMayInteract)
{
    trigger(cmd::kViewPlanTasks);
    dravik::CDocument* plan = m_app.docTemplate(dravik::kViewPlan)->documents().first();
    plan->setModifiedFlag(true);
    int interactionAsked = 0;

    // The session manager refuses interaction: the shutdown is cancelled and the plan kept.
    EXPECT_FALSE(m_frame->OnQueryEndSession([&] {
        ++interactionAsked;
        return false;
    }));
    EXPECT_EQ(interactionAsked, 1);
    EXPECT_EQ(PlainDocument::asked, 0);

    // Allowed: the plan's own question runs (its Yes saves) and the shutdown goes on.
    EXPECT_TRUE(m_frame->OnQueryEndSession([&] {
        ++interactionAsked;
        return true;
    }));
    EXPECT_EQ(interactionAsked, 2);
    EXPECT_EQ(PlainDocument::asked, 1);

    // Its question cancelled: the shutdown is cancelled.
    PlainDocument::allowClose = false;
    EXPECT_FALSE(m_frame->OnQueryEndSession([] { return true; }));
}

TEST_F(MainFrameTest, AnUnmodifiedSessionEndsWithoutInteraction)
{
    trigger(cmd::kViewPlanTasks);
    int interactionAsked = 0;
    EXPECT_TRUE(m_frame->OnQueryEndSession([&] {
        ++interactionAsked;
        return false;
    }));
    EXPECT_EQ(interactionAsked, 0);
}

} // namespace

#include "main_frame_test.moc"
