#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>

#include "core/server/server_records.h"
#include "shell/display_settings.h"
#include "shell/view_options.h"
#include "shell/window_services.h"

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace dravik {

class CChildFrame;
class PlanSaveProgress;
class CDocTemplate;
class CDocument;
class CMainDialogBar;
class CView;
class FrameHost;
class WindowContext;

// The program's main window: the MDI area, the eight toolbars (the main one always shown, of the
// others only the one that fits the active window), the status bar, the side bar of view buttons,
// the View commands and the plan loader.
class CMainFrame : public QMainWindow, public WindowServices {
    Q_OBJECT
public:
    static const QString kTitle; // "Quorvex - Tembrel"
    static const QString kActiveTitle; // "Quorvex - Tembrel (Nolvas Edition) 3.0"

    explicit CMainFrame(FrameHost& app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Creation: bars, lists and side bar, profile settings, the session project's view options.
    bool OnCreate();

    QMdiArea* mdiArea() const { return m_pMdiArea; }

    // The toolbar of a resource (128 main, 145 plan, 237 graphs, 241 task list, 243 resource list,
    // 245 Gantt, 250 usage, 280 cost graphs); null for an unknown one.
    QToolBar* toolBar(int resourceId) const override;
    // Shows the toolbar of one kind of window and hides the other window toolbars (the main toolbar
    // stays); 0 hides them all.
    void showViewToolBar(int resourceId) override;

    // The action behind a command id (menus, toolbars and side bar share it); null when none.
    QAction* commandAction(int id) const;
    // The action of a window's command, made on first use; choosing it runs the active window's
    // handler. Window toolbars and menus place these.
    QAction* windowCommandAction(int id, const QString& text) override;
    // A menu of the menu bar by its path as the command table names it ("&File", "&File/Save as
    // &HTML"); windows put their own items into these instead of making menus of the same name.
    QMenu* menu(const QString& path) const override;
    QMenuBar* menuBar() const override { return QMainWindow::menuBar(); }
    // Runs the active window's command of that id, when it has one and may run it now.
    void dispatchWindowCommand(int id);
    // Re-evaluates which commands are enabled (the update handlers).
    void updateCommandUi() override;

    // The active MDI child window, when it is one of the program's frames.
    CChildFrame* activeChildFrame() const override;

    // Status bar pane 1 (the login line).
    QLabel* loginPane() const { return m_pLoginPane; }
    void setLoginLine(const QString& text);

    // View options of the task list, per project in "<project>set.cfg".
    const ViewOptions& viewOptions() const override { return m_viewOptions; }
    void setViewOptions(const ViewOptions& options) override { m_viewOptions = options; }
    void LoadViewOptions();
    void SaveViewOptions();
    // The view options of the project now logged in, the defaults where it has none.
    void reloadViewOptions();
    // Told in the status bar when a project window is asked for with no project logged in.
    static const QString kNoProjectMessage;
    // Font and task colours in the profile; save false reads, true writes.
    void LoadProfileSettings(bool save);

    // Task display colours and the task-list font.
    DisplaySettings displaySettings() const override;
    // Takes the colours and font only; the typeface name and weight stay as the profile gave them.
    void setTaskColours(const QColor& newTask, const QColor& openTask, const QColor& closedTask) override;
    void setTaskListFont(const QFont& font) override { m_logFont = font; }

    // After the Preferences changed the task colours or the task-list font: the open views paint
    // with them from now on.
    void applyDisplaySettings() override;

    // Replaces the global task list by the session project's plan on the server (with messages).
    void LoadProjectPlan() override;

    // View commands and the services around them.
    void onViewPlanTasks();
    void onViewTaskList();
    void onViewResourceList();
    void onViewGanttChart();
    void onViewUsageGraphs();
    void onViewCostGraphs();
    void onViewGraphs();
    // Closes the first task-list view and, when there was one, empties the task list.
    void CloseTaskListView();
    // Asks the first plan view to close (its own closing runs later); false when there was none.
    bool CloseProjMgmtView();
    void CloseGanttView();
    // Tells the windows over the plan that the working calendar changed, so that their dates follow it.
    void UpdatePlanDates();

    // The two task-report windows of task tracking, both from the task-report template: each
    // opening closes the window of its kind first; the application keeps the open document.
    void CloseTaskReportDoc() override;
    CDocument* OpenTaskReportDoc() override;
    void CloseStatusChangeDoc() override;
    CDocument* OpenStatusChangeDoc() override;

    // Side bar.
    void onHideSideBar();
    void onShowSideBar();
    CMainDialogBar* sideBar() const { return m_pSideBar; }
    QWidget* sideBarWidget() const override;

    // Closes every window of the current project after asking to save the plan; false when the
    // user cancelled, and then nothing was closed.
    bool closeProjectWindows() override;

    // Forgets what the frame cached of the previous project; the login calls it.
    bool ResetCachedLists();

    // The quit question; true when the frame closes.
    bool OnClose();
    // The session ends: with a modified document the session manager must allow interaction first
    // (allowsInteraction asks it; refused, the shutdown is cancelled: false); then the documents may
    // object (false); otherwise the plan window is asked to close so that its own closing runs.
    // Neither the quit question nor the settings.
    bool OnQueryEndSession(const std::function<bool()>& allowsInteraction);

    // True once: View > Task List asked for the task list while the plan window had to close
    // first; the closing plan window opens it when this says so.
    bool takeOpenTaskListAfterPlan() override;

    QWidget* dialogParent() override { return this; }
    QString dvkFolder() const override;

    // Drop-down lists of the chart toolbars, filled and read by the chart views; the frame makes
    // them and hands them to the windows' toolbar choices, the views only choose what they list.
    QComboBox* ganttScaleBox() const { return m_cbGanttScale; }
    QComboBox* ganttResourceBox() const { return m_cbGanttResource; }
    QComboBox* taskFilterBox() const { return m_cbTaskFilter; }
    QComboBox* usageChoiceBox() const { return m_cbUsageChoice; }
    QComboBox* graphKindBox() const { return m_cbGraphKind; }

public slots:
    // Message 8024: reads the project information and opens the first window of the project.
    void OnOpenProjectViews();
    // Message 7071: runs the new-project wizard's command.
    void onAddNewProject();
    // Options > Login.
    void onLogin();
    // Runs a command a folder registered (CProjMgmtApp::addCommands), when it is enabled now.
    void runFrameCommand(int id);
    // Help > Help... and Help > FAQ's.
    void onHelpContents();
    void onHelpFaq();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QAction* addCommand(int id, const QString& text);
    void createMenus();
    void createToolBars();
    void createStatusBar();
    void onSubWindowActivated(QMdiSubWindow* window);
    // The common road of a View command: activate the open view of the kind, or open one.
    // beforeOpen runs only when a new window is to be opened; false there opens nothing.
    void activateOrOpen(int viewKind, const std::function<bool()>& beforeOpen = {});
    // The template of a kind and the first view it has open.
    CView* findView(int viewKind) const;
    void activateView(CView* view);
    bool loadPlanWhenEmpty();
    // The project's plan loaded with its progress shown in progress.
    void loadPlanShowing(PlanSaveProgress& progress);

    FrameHost& m_app;
    WindowContext& m_context;
    QMdiArea* m_pMdiArea = nullptr;
    CMainDialogBar* m_pSideBar = nullptr;
    QLabel* m_pLoginPane = nullptr;
    QHash<int, QToolBar*> m_toolBars;
    QHash<int, QAction*> m_actions;
    // Commands that belong to windows: disabled unless the active window enables them.
    QList<int> m_windowCommandIds;
    QHash<QString, QMenu*> m_menus;
    QMenu* m_pHelpMenu = nullptr;
    QMenu* m_pViewMenu = nullptr;
    bool m_bClosingConfirmed = false;

    ViewOptions m_viewOptions;
    // Set by View > Task List when the plan window has to close first.
    bool m_bOpenTaskListAfterPlan = false;
    bool m_bPlanViewClosing = false;

    QColor m_crNewTask = DisplaySettings().newTask;
    QColor m_crOpenTask = DisplaySettings().openTask;
    QColor m_crClosedTask = DisplaySettings().closedTask;
    QString m_szTypeFace;
    QFont m_logFont;
    int m_nFontWeight = DisplaySettings().fontWeight;

    QComboBox* m_cbGanttScale = nullptr;
    QComboBox* m_cbGanttResource = nullptr;
    QComboBox* m_cbTaskFilter = nullptr;
    QComboBox* m_cbUsageChoice = nullptr;
    QComboBox* m_cbGraphKind = nullptr;
};

} // namespace dravik
