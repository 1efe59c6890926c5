#include "shell/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSessionManager>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "core/files/program_settings.h"
#include "core/model/project_info_record.h"
#include "core/prompt.h"
#include "core/model/open_project.h"
#include "core/session.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/files/text_store.h"
#include "core/model/user_rights_record.h"
#include "core/server/server_call_wait.h"
#include "shell/command_ids.h"
#include "shell/document_template.h"
#include "shell/frame_commands.h"
#include "shell/help_commands.h"
#include "shell/frame_host.h"
#include "planstore/plan_loader.h"
#include "shell/plan_save_progress_dialog.h"
#include "shell/side_bar.h"
#include "shell/view_hints.h"
#include "shell/view_kind.h"
#include "shell/view_pictures.h"
#include "shell/view_rules.h"
#include "shell/wait_cursor.h"
#include "shell/window_command.h"
#include "shell/window_context.h"

namespace dravik {

const QString CMainFrame::kTitle = QStringLiteral("Quorvex - Tembrel");
const QString CMainFrame::kActiveTitle = QStringLiteral("Quorvex - Tembrel (Nolvas Edition) 3.0");

namespace {

// The side bar starts shown; only its own button and View > Show Side Bar change it.
bool g_bSideBarShown = true;

struct ViewCommand {
    int id;
    int kind;
    const char* picture;
};

constexpr ViewCommand kViewCommands[] = {
    { cmd::kViewTaskList, kViewTaskList, "tasklist" },
    { cmd::kViewPlanTasks, kViewPlan, "task" },
    { cmd::kViewResourceList, kViewResourceList, "resource" },
    { cmd::kViewGantt, kViewGantt, "gantt" },
    { cmd::kViewGraphs, kViewGraphs, "graph" },
    { cmd::kViewCostGraphs, kViewCostGraphs, "costgraph" },
    { cmd::kViewUsageGraphs, kViewUsage, "resusage" },
};

// Profile colours are kept with red in the low byte (blue in the third), so that a profile
// another installation wrote reads the same; QColor's own rgb() has red in the high byte.
int toColorRef(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QColor fromColorRef(int v)
{
    return QColor(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff);
}

// The File and Edit commands of every window; any other window command is its window's own.
constexpr int kCommonWindowCommands[] = { cmd::kFileOpen, cmd::kFileSave, cmd::kFileSaveAs, cmd::kFilePrint,
    cmd::kFilePrintPreview, cmd::kFilePrintSetup, cmd::kEditCut, cmd::kEditCopy, cmd::kEditPaste };

bool isCommonWindowCommand(int id)
{
    return std::find(std::begin(kCommonWindowCommands), std::end(kCommonWindowCommands), id)
        != std::end(kCommonWindowCommands);
}

// Toolbar buttons come and go with their toolbar; only menu items are shown or hidden one by one.
bool isInMenu(const QAction* action)
{
    const QList<QObject*> places = action->associatedObjects();
    return std::any_of(places.cbegin(), places.cend(), [](QObject* o) { return qobject_cast<QMenu*>(o); });
}

// A menu (or submenu) with no item left to show is hidden with it.
bool showMenuWhenFilled(QMenu* menu)
{
    bool filled = false;
    for (QAction* item : menu->actions()) {
        if (item->isSeparator())
            continue;
        if (item->menu())
            filled = showMenuWhenFilled(item->menu()) || filled;
        else
            filled = filled || item->isVisible();
    }
    menu->menuAction()->setVisible(filled);
    return filled;
}

} // namespace

CMainFrame::CMainFrame(FrameHost& app, QWidget* parent)
    : QMainWindow(parent)
    , m_app(app)
    , m_context(app.windowContext())
{
    m_context.setServices(this);
    setObjectName(QStringLiteral("128"));
    setWindowTitle(kTitle);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!OnQueryEndSession([&manager] { return manager.allowsInteraction(); }))
            manager.cancel();
    });
}

CMainFrame::~CMainFrame()
{
    // The task list belongs to the project this frame showed.
    g_taskList.Clear();
    m_app.frameGone(this);
    if (m_context.services() == this)
        m_context.setServices(nullptr);
}

bool CMainFrame::OnCreate()
{
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pMdiArea = new QMdiArea(central);
    m_pMdiArea->setObjectName(QStringLiteral("mdiclient"));
    m_pMdiArea->setBackground(QColor(128, 128, 128));
    // Every project window maximises itself when it is shown. The area's own rule would restore
    // each maximised window to its normal size whenever another one is activated, and maximise it
    // again when it comes back: two layouts of a hidden window on every switch.
    m_pMdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // A window that closes gives the front back to the one the user was in before it, not to the
    // oldest window.
    m_pMdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::onSubWindowActivated);

    createMenus();
    createToolBars();
    createStatusBar();
    LoadProfileSettings(false);
    setWindowTitle(kTitle);

    m_pSideBar = new CMainDialogBar([this](int id) { return commandAction(id); }, central);
    layout->addWidget(m_pSideBar);
    layout->addWidget(m_pMdiArea, 1);
    setCentralWidget(central);
    m_pSideBar->setVisible(g_bSideBarShown);

    LoadViewOptions();
    updateCommandUi();
    return true;
}

QAction* CMainFrame::addCommand(int id, const QString& text)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QString::number(id));
    action->setData(id);
    m_actions.insert(id, action);
    return action;
}

QAction* CMainFrame::commandAction(int id) const
{
    return m_actions.value(id);
}

QAction* CMainFrame::windowCommandAction(int id, const QString& text)
{
    if (QAction* existing = commandAction(id)) {
        // A command made before anyone named it takes the first name it is asked for by.
        if (existing->text().isEmpty() && !text.isEmpty())
            existing->setText(text);
        return existing;
    }
    QAction* action = addCommand(id, text);
    action->setEnabled(false);
    m_windowCommandIds.append(id);
    connect(action, &QAction::triggered, this, [this, id] { dispatchWindowCommand(id); });
    return action;
}

void CMainFrame::dispatchWindowCommand(int id)
{
    // Every server call of a command is one wait for the user: one Cancel ends the command.
    const ServerCallBatch calls;
    CChildFrame* active = activeChildFrame();
    if (!active)
        return;
    for (const WindowCommand& command : active->windowCommands())
        if (command.id == id && command.enabled()) {
            command.run();
            // What the command did may change what the window offers next (a read that worked
            // offers Commit): the lines and buttons follow at once, not at the next menu opened.
            updateCommandUi();
            return;
        }
}

QMenu* CMainFrame::menu(const QString& path) const
{
    return m_menus.value(path);
}

void CMainFrame::createMenus()
{
    QHash<QString, QMenu*>& menus = m_menus;
    auto menuOf = [this, &menus](const QString& path) -> QMenu* {
        if (QMenu* known = menus.value(path))
            return known;
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        QMenu* menu
            = slash < 0 ? menuBar()->addMenu(path) : menus.value(path.left(slash))->addMenu(path.mid(slash + 1));
        menu->setObjectName(path);
        menus.insert(path, menu);
        return menu;
    };
    for (const FrameCommandEntry& entry : m_app.commands().table()) {
        const QString menuPath = QString::fromLatin1(entry.menu);
        if (entry.id == 0) {
            menuOf(menuPath)->addSeparator();
            continue;
        }
        const QString text = QString::fromLatin1(entry.text);
        QAction* action
            = entry.route == FrameRoute::Window ? windowCommandAction(entry.id, text) : addCommand(entry.id, text);
        if (entry.route == FrameRoute::Folder)
            connect(action, &QAction::triggered, this, [this, id = entry.id] { runFrameCommand(id); });
        if (!menuPath.isEmpty())
            menuOf(menuPath)->addAction(action);
    }
    m_pViewMenu = menus.value(QStringLiteral("&View"));
    m_pHelpMenu = menus.value(QStringLiteral("&Help"));

    for (const ViewCommand& vc : kViewCommands)
        commandAction(vc.id)->setIcon(ViewPictures::icon(QString::fromLatin1(vc.picture)));
    commandAction(cmd::kLogin)->setIcon(ViewPictures::icon(QStringLiteral("login")));
    commandAction(cmd::kAbout)->setIcon(ViewPictures::icon(QStringLiteral("about")));

    const std::pair<int, void (CMainFrame::*)()> handlers[] = {
        { cmd::kViewTaskList, &CMainFrame::onViewTaskList },
        { cmd::kViewPlanTasks, &CMainFrame::onViewPlanTasks },
        { cmd::kViewResourceList, &CMainFrame::onViewResourceList },
        { cmd::kViewGantt, &CMainFrame::onViewGanttChart },
        { cmd::kViewGraphs, &CMainFrame::onViewGraphs },
        { cmd::kViewCostGraphs, &CMainFrame::onViewCostGraphs },
        { cmd::kViewUsageGraphs, &CMainFrame::onViewUsageGraphs },
        { cmd::kShowSideBar, &CMainFrame::onShowSideBar },
        { cmd::kHideSideBar, &CMainFrame::onHideSideBar },
        { cmd::kLogin, &CMainFrame::onLogin },
        { cmd::kHelpContents, &CMainFrame::onHelpContents },
        { cmd::kHelpFaq, &CMainFrame::onHelpFaq },
    };
    for (const auto& [id, handler] : handlers)
        connect(commandAction(id), &QAction::triggered, this, [this, id = id, handler = handler] {
            // The sign-in dialog lets the user try again after a Cancel; it holds its own waits.
            std::optional<ServerCallBatch> calls;
            if (id != cmd::kLogin)
                calls.emplace();
            (this->*handler)();
        });
    connect(commandAction(cmd::kExit), &QAction::triggered, this, [this] { m_app.onAppExit(); });
    connect(commandAction(cmd::kAbout), &QAction::triggered, this, [this] { m_app.onAppAbout(); });
    connect(commandAction(cmd::kTipOfTheDay), &QAction::triggered, this, [this] { m_app.onTipOfTheDay(); });
    const std::pair<int, WebPage> pages[] = {
        { cmd::kOnlineFaq, WebPage::OnlineFaq },
        { cmd::kProductWebPage, WebPage::Product },
        { cmd::kMakerWebPage, WebPage::Maker },
        { cmd::kLanguageSupport, WebPage::LanguageSupport },
    };
    for (const auto& [id, page] : pages)
        connect(commandAction(id), &QAction::triggered, this, [page = page] { HelpCommands::openWebPage(page); });

    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateCommandUi);
}

void CMainFrame::runFrameCommand(int id)
{
    updateCommandUi();
    QAction* action = commandAction(id);
    if (!action || !action->isEnabled())
        return;
    if (const CommandRow* command = m_app.commands().handler(id); command && command->enabled()) {
        const ServerCallBatch calls;
        command->run();
    }
    updateCommandUi();
}

void CMainFrame::onHelpContents()
{
    HelpCommands::openHelpFile(session().installDir);
}

void CMainFrame::onHelpFaq()
{
    HelpCommands::openFaqPage(session().installDir);
}

void CMainFrame::createToolBars()
{
    auto make = [this](int id, const QString& title) {
        auto* bar = new QToolBar(title, this);
        bar->setObjectName(QString::number(id));
        bar->setIconSize(QSize(24, 20));
        addToolBar(Qt::TopToolBarArea, bar);
        m_toolBars.insert(id, bar);
        if (id != bar::kMain)
            bar->hide();
        return bar;
    };
    QToolBar* main = make(bar::kMain, QStringLiteral("Standard"));
    main->addAction(commandAction(cmd::kLogin));
    main->addSeparator();
    for (const ViewCommand& vc : kViewCommands)
        main->addAction(commandAction(vc.id));
    main->addSeparator();
    main->addAction(commandAction(cmd::kAbout));

    make(bar::kPlan, QStringLiteral("Plan"));
    QToolBar* graphs = make(bar::kGraphs, QStringLiteral("Graphs"));
    make(bar::kGantt, QStringLiteral("Gantt Chart"));
    make(bar::kResourceList, QStringLiteral("Resource List"));
    make(bar::kCostGraphs, QStringLiteral("Cost Graphs"));
    QToolBar* usage = make(bar::kUsage, QStringLiteral("Usage Graphs"));
    make(bar::kTaskList, QStringLiteral("Task List"));
    QToolBar* gantt = toolBar(bar::kGantt);

    auto combo = [](QToolBar* bar, int id, int width, const QStringList& items) {
        auto* box = new QComboBox(bar);
        box->setObjectName(QString::number(id));
        box->setFixedWidth(width);
        box->setMaxVisibleItems(12);
        box->addItems(items);
        if (!items.isEmpty())
            box->setCurrentIndex(0);
        bar->addWidget(box);
        return box;
    };
    m_cbGanttScale = combo(
        gantt, cmd::kGanttScale, 100, { QStringLiteral("Days"), QStringLiteral("Weeks"), QStringLiteral("Months") });
    m_cbGanttResource = combo(gantt, cmd::kGanttResource, 150, {});
    QStringList filters{ QStringLiteral("All Tasks"), QStringLiteral("Complete Tasks"),
        QStringLiteral("Incomplete Tasks"), QStringLiteral("Lagging Tasks"), QStringLiteral("Summary Tasks"),
        QStringLiteral("Critical Tasks") };
    for (const char* name : StatusTables::kTaskStatusNames)
        filters.append(QString::fromLatin1(name));
    m_cbTaskFilter = combo(gantt, cmd::kTaskFilter, 160, filters);
    m_cbGraphKind = combo(graphs, cmd::kGraphKind, 230,
        { QStringLiteral("Total Tasks Vs Task Status"), QStringLiteral("Total Tasks Vs Users"),
            QStringLiteral("Total Tasks Vs Completion Time"), QStringLiteral("Users Vs Completion Time"),
            QStringLiteral("Tasks Vs Actual Completion") });
    m_cbUsageChoice = combo(usage, cmd::kUsageChoice, 200, {});
    CToolBarChoices& choices = m_context.choices();
    choices.attach(CToolBarChoices::Box::GanttScale, m_cbGanttScale);
    choices.attach(CToolBarChoices::Box::GanttResource, m_cbGanttResource);
    choices.attach(CToolBarChoices::Box::TaskFilter, m_cbTaskFilter);
    choices.attach(CToolBarChoices::Box::GraphKind, m_cbGraphKind);
    choices.attach(CToolBarChoices::Box::UsageChoice, m_cbUsageChoice);
}

void CMainFrame::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("59393"));
    m_pLoginPane = new QLabel(QStringLiteral("       "), bar);
    m_pLoginPane->setObjectName(QStringLiteral("104"));
    // The login line names the user and the project as the server keeps them.
    m_pLoginPane->setTextFormat(Qt::PlainText);
    m_pLoginPane->setFixedWidth(270);
    m_pLoginPane->setFrameShape(QFrame::StyledPanel);
    bar->addPermanentWidget(m_pLoginPane);
    connect(&m_context.status(), &CStatusText::loginLineChanged, this, &CMainFrame::setLoginLine);
    bar->showMessage(QStringLiteral("Ready"));
}

QToolBar* CMainFrame::toolBar(int resourceId) const
{
    return m_toolBars.value(resourceId);
}

void CMainFrame::showViewToolBar(int resourceId)
{
    for (auto it = m_toolBars.cbegin(); it != m_toolBars.cend(); ++it) {
        if (it.key() == bar::kMain)
            continue;
        it.value()->setVisible(it.key() == resourceId);
    }
}

void CMainFrame::setLoginLine(const QString& text)
{
    // The pane is widened for the login line; the line is never cut.
    m_pLoginPane->setMinimumWidth(350);
    m_pLoginPane->setMaximumWidth(QWIDGETSIZE_MAX);
    m_pLoginPane->setText(text);
}

CChildFrame* CMainFrame::activeChildFrame() const
{
    return m_pMdiArea ? qobject_cast<CChildFrame*>(m_pMdiArea->activeSubWindow()) : nullptr;
}

void CMainFrame::onSubWindowActivated(QMdiSubWindow* window)
{
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList())
        if (auto* frame = qobject_cast<CChildFrame*>(sub); frame && sub != window)
            frame->onActivate(false);
    if (auto* frame = qobject_cast<CChildFrame*>(window)) {
        showViewToolBar(frame->toolBarId());
        frame->onActivate(true);
    } else if (m_pMdiArea->subWindowList().isEmpty()) {
        showViewToolBar(0);
    }
    updateCommandUi();
}

void CMainFrame::updateCommandUi()
{
    const Session& s = session();
    const UserRights& rights = openProject().userRights();
    const FrameCommands& table = m_app.commands();
    for (const FrameCommandEntry& entry : table.table()) {
        QAction* action = entry.id ? commandAction(entry.id) : nullptr;
        if (!action)
            continue;
        const bool allowed = table.allows(entry.id, s.project, s.userRole, rights);
        switch (entry.route) {
        case FrameRoute::Frame:
            action->setEnabled(allowed);
            break;
        case FrameRoute::Folder: {
            const CommandRow* command = table.handler(entry.id);
            action->setEnabled(allowed && command && command->enabled());
            break;
        }
        case FrameRoute::None:
            action->setEnabled(false);
            break;
        case FrameRoute::Window:
            break;
        }
    }
    // A View command waits for its window family's template.
    for (const ViewCommand& vc : kViewCommands)
        if (!m_app.docTemplate(vc.kind))
            commandAction(vc.id)->setEnabled(false);
    commandAction(cmd::kShowSideBar)->setEnabled(!g_bSideBarShown);
    // Window commands run only in their window: the active one enables those it can carry out now.
    // A window's own menu items show only while it is active; the File and Edit items every window
    // has a place for stay, disabled where the window does nothing with them.
    CChildFrame* active = activeChildFrame();
    const WindowCommands commands = active ? active->windowCommands() : WindowCommands();
    for (int id : m_windowCommandIds)
        commandAction(id)->setEnabled(false);
    commandAction(cmd::kFileOpen)->setText(QStringLiteral("&Open..."));
    QSet<int> offered;
    for (const WindowCommand& command : commands) {
        offered.insert(command.id);
        QAction* action = windowCommandAction(command.id, command.text);
        if (!command.text.isEmpty())
            action->setText(command.text);
        action->setEnabled(command.enabled());
    }
    for (int id : m_windowCommandIds) {
        QAction* action = commandAction(id);
        if (isInMenu(action))
            action->setVisible(isCommonWindowCommand(id) || offered.contains(id));
    }
    for (QAction* top : menuBar()->actions()) {
        if (!top->menu())
            continue;
        // A menu a window made (its kind in "viewKind") goes with that window: other windows may
        // offer commands of the same ids.
        const QVariant owner = top->menu()->property(kMenuOwnerProperty);
        if (owner.isValid() && (!active || active->menuKind() != owner.toInt()))
            top->setVisible(false);
        else
            showMenuWhenFilled(top->menu());
    }
    if (active)
        active->updateCommandUI(m_context.choices());
}

// ---- settings ----

void CMainFrame::LoadProfileSettings(bool save)
{
    QSettings settings = ProgramSettings::open();
    if (save) {
        // Only what differs is written: a profile rewritten on every quit costs a locked, synced
        // file rewrite, which a busy disk makes the slowest part of quitting.
        const auto keep = [&settings](const QString& key, const QVariant& value) {
            if (!settings.contains(key) || settings.value(key).toString() != value.toString())
                settings.setValue(key, value);
        };
        keep(QStringLiteral("Font/Name"), m_logFont.family());
        keep(QStringLiteral("Font/Size"), -m_logFont.pixelSize());
        keep(QStringLiteral("Font/TypeFace"), m_szTypeFace);
        keep(QStringLiteral("Font/Weight"), m_nFontWeight);
        keep(QStringLiteral("ColorList/New Task"), toColorRef(m_crNewTask));
        keep(QStringLiteral("ColorList/Open Task"), toColorRef(m_crOpenTask));
        keep(QStringLiteral("ColorList/Closed Task"), toColorRef(m_crClosedTask));
        return;
    }
    auto colorref = [&settings](const QString& key, const QColor& current) {
        return fromColorRef(settings.value(key, toColorRef(current)).toInt());
    };
    m_logFont = QFont(settings.value(QStringLiteral("Font/Name"), QStringLiteral("Arial")).toString().left(31));
    m_szTypeFace = settings.value(QStringLiteral("Font/TypeFace"), QStringLiteral("Regular")).toString().left(19);
    m_nFontWeight = settings.value(QStringLiteral("Font/Weight"), 300).toInt();
    // Always 11 points at the screen's resolution, whatever "Size" holds.
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    m_logFont.setPixelSize(qRound(11.0 * dpi / 72.0));
    m_crNewTask = colorref(QStringLiteral("ColorList/New Task"), m_crNewTask);
    m_crOpenTask = colorref(QStringLiteral("ColorList/Open Task"), m_crOpenTask);
    m_crClosedTask = colorref(QStringLiteral("ColorList/Closed Task"), m_crClosedTask);
}

DisplaySettings CMainFrame::displaySettings() const
{
    return { m_crNewTask, m_crOpenTask, m_crClosedTask, m_szTypeFace, m_logFont, m_nFontWeight };
}

void CMainFrame::setTaskColours(const QColor& newTask, const QColor& openTask, const QColor& closedTask)
{
    m_crNewTask = newTask;
    m_crOpenTask = openTask;
    m_crClosedTask = closedTask;
}

QWidget* CMainFrame::sideBarWidget() const
{
    return m_pSideBar;
}

QString CMainFrame::dvkFolder() const
{
    return m_app.dvkFolder();
}

bool CMainFrame::takeOpenTaskListAfterPlan()
{
    return std::exchange(m_bOpenTaskListAfterPlan, false);
}

void CMainFrame::applyDisplaySettings()
{
    for (CDocTemplate* t : m_app.docTemplates())
        for (CDocument* doc : t->documents())
            doc->updateAllViews(nullptr, hint::kDisplaySettingsChanged);
}

void CMainFrame::LoadViewOptions()
{
    if (session().project.isEmpty())
        return;
    m_viewOptions.load(ViewOptions::filePath(m_app.dvkFolder(), session().project));
}

void CMainFrame::SaveViewOptions()
{
    if (session().project.isEmpty())
        return;
    const QString path = ViewOptions::filePath(m_app.dvkFolder(), session().project);
    QString error;
    if (!m_viewOptions.save(path, &error) && !error.isEmpty())
        TextStore::tellWriteFailure(path, error);
}

const QString CMainFrame::kNoProjectMessage
    = QStringLiteral("No project is logged in: log in to a project with Options > Login to open its windows");

// ---- closing ----

bool CMainFrame::OnClose()
{
    if (prompt().message(
            QString(), QStringLiteral("Do you want to quit ?"), PromptButtons::YesNo, PromptIcon::Information)
        != PromptAnswer::Yes)
        return false;
    SaveViewOptions();
    LoadProfileSettings(true);
    // The documents may still refuse (a plan whose save was cancelled).
    if (!m_app.saveAllModified())
        return false;
    m_app.closeAllDocuments();
    m_bClosingConfirmed = true;
    close();
    return true;
}

bool CMainFrame::OnQueryEndSession(const std::function<bool()>& allowsInteraction)
{
    // The plan's save question is a window: the session manager has to grant it first, and a
    // modified plan nobody may be asked about must not be thrown away by the shutdown.
    if (m_app.anyModified() && !(allowsInteraction && allowsInteraction()))
        return false;
    if (!m_app.saveAllModified())
        return false;
    CloseProjMgmtView();
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_bClosingConfirmed) {
        event->accept();
        return;
    }
    event->ignore();
    OnClose();
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    setWindowTitle(kActiveTitle);
}

// ---- views ----

CView* CMainFrame::findView(int viewKind) const
{
    CDocTemplate* tmpl = m_app.docTemplate(viewKind);
    return tmpl ? tmpl->findView() : nullptr;
}

void CMainFrame::activateView(CView* view)
{
    if (CChildFrame* frame = view->parentFrame()) {
        if (frame->isMinimized())
            frame->showNormal();
        m_pMdiArea->setActiveSubWindow(frame);
    }
}

void CMainFrame::activateOrOpen(int viewKind, const std::function<bool()>& beforeOpen)
{
    CDocTemplate* tmpl = m_app.docTemplate(viewKind);
    if (!tmpl)
        return;
    // A project window shows a project: without one logged in there is nothing to show or edit.
    if (session().project.isEmpty() || session().userRole == 0) {
        statusBar()->showMessage(kNoProjectMessage);
        return;
    }
    WaitCursor wait;
    // The plan a window needs and the window's own reads are one wait for the user.
    const ServerCallBatch calls;
    m_app.setOpeningViewKind(viewKind);
    if (CView* view = tmpl->findView())
        activateView(view);
    else if (!beforeOpen || beforeOpen())
        tmpl->openDocument(m_pMdiArea, viewKind);
    m_app.setOpeningViewKind(0);
    updateCommandUi();
}

bool CMainFrame::loadPlanWhenEmpty()
{
    if (g_taskList.isEmpty())
        LoadProjectPlan();
    return !g_taskList.isEmpty();
}

void CMainFrame::onViewPlanTasks()
{
    WaitCursor wait;
    // Letting a large plan's task list go takes a moment, and the plan is read again after it: the
    // load's progress is up before either.
    PlanSaveProgressDialog progress;
    if (!findView(kViewPlan) && findView(kViewTaskList))
        progress.start(
            1, PlanLoader::kProgressTitle, PlanLoader::kProgressCaption, QStringLiteral("Closing the task list"));
    CloseTaskListView();
    activateOrOpen(kViewPlan, [this, &progress] {
        loadPlanShowing(progress);
        return true;
    });
}

void CMainFrame::onViewTaskList()
{
    m_bOpenTaskListAfterPlan = true;
    m_bPlanViewClosing = false;
    CloseProjMgmtView();
    CloseGanttView();
    // The plan window's own closing opens the task list once it has gone.
    if (m_bPlanViewClosing)
        return;
    m_bOpenTaskListAfterPlan = false;
    activateOrOpen(kViewTaskList, [this] {
        LoadProjectPlan();
        return true;
    });
}

void CMainFrame::onViewResourceList()
{
    activateOrOpen(kViewResourceList);
}

void CMainFrame::onViewGanttChart()
{
    WaitCursor wait;
    CloseTaskListView();
    activateOrOpen(kViewGantt, [this] { return loadPlanWhenEmpty(); });
}

void CMainFrame::onViewUsageGraphs()
{
    activateOrOpen(kViewUsage, [this] { return loadPlanWhenEmpty(); });
}

void CMainFrame::onViewCostGraphs()
{
    activateOrOpen(kViewCostGraphs, [this] { return loadPlanWhenEmpty(); });
}

void CMainFrame::onViewGraphs()
{
    WaitCursor wait;
    if (!m_app.docTemplate(kViewGraphs) || !loadPlanWhenEmpty())
        return;
    activateOrOpen(kViewGraphs);
}

void CMainFrame::CloseTaskListView()
{
    WaitCursor wait;
    CView* view = findView(kViewTaskList);
    if (!view)
        return;
    if (CChildFrame* frame = view->parentFrame()) {
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        delete frame;
    }
    g_taskList.Clear();
}

bool CMainFrame::CloseProjMgmtView()
{
    WaitCursor wait;
    CView* view = findView(kViewPlan);
    if (!view)
        return false;
    activateView(view);
    if (CChildFrame* frame = view->parentFrame())
        QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
    m_bPlanViewClosing = true;
    return true;
}

void CMainFrame::CloseGanttView()
{
    WaitCursor wait;
    CView* view = findView(kViewGantt);
    if (!view)
        return;
    if (CChildFrame* frame = view->parentFrame()) {
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        delete frame;
    }
}

void CMainFrame::UpdatePlanDates()
{
    // Every window whose dates follow the working calendar listens to the open project.
    openProject().announceDatesFromCalendar();
}

void CMainFrame::CloseTaskReportDoc()
{
    if (CDocument* doc = m_app.taskReportDoc())
        doc->onCloseDocument();
    m_app.setTaskReportDoc(nullptr);
}

CDocument* CMainFrame::OpenTaskReportDoc()
{
    CloseTaskReportDoc();
    CDocTemplate* tmpl = m_app.docTemplate(kViewTaskReport);
    if (!tmpl)
        return nullptr;
    m_app.setOpeningViewKind(kViewTaskReport);
    m_app.setTaskReportDoc(tmpl->openDocument(m_pMdiArea, kViewTaskReport));
    m_app.setOpeningViewKind(0);
    return m_app.taskReportDoc();
}

void CMainFrame::CloseStatusChangeDoc()
{
    if (CDocument* doc = m_app.statusChangeDoc())
        doc->onCloseDocument();
    m_app.setStatusChangeDoc(nullptr);
}

CDocument* CMainFrame::OpenStatusChangeDoc()
{
    CloseStatusChangeDoc();
    // The status change opens from the task-report template as a window of its own kind.
    CDocTemplate* tmpl = m_app.docTemplate(kViewTaskReport);
    if (!tmpl)
        return nullptr;
    m_app.setOpeningViewKind(kViewGantt);
    m_app.setStatusChangeDoc(tmpl->openDocument(m_pMdiArea, kViewGantt));
    m_app.setOpeningViewKind(0);
    return m_app.statusChangeDoc();
}

void CMainFrame::OnOpenProjectViews()
{
    if (session().project.isEmpty())
        return;
    // Opening a project asks once, however many records its first window reads.
    const ServerCallBatch calls;
    GetProjectInfo();
    if (ViewRules::firstViewCommand(session().userRole) == cmd::kViewPlanTasks)
        onViewPlanTasks();
    else
        onViewTaskList();
}

void CMainFrame::onAddNewProject()
{
    // The new-project wizard registers this command; a frame without the wizard (a test's) does nothing.
    runFrameCommand(cmd::kAddNewProject);
}

// ---- side bar ----

void CMainFrame::onHideSideBar()
{
    g_bSideBarShown = !g_bSideBarShown;
    m_pSideBar->setVisible(g_bSideBarShown);
    updateCommandUi();
}

void CMainFrame::onShowSideBar()
{
    if (g_bSideBarShown)
        return;
    g_bSideBarShown = true;
    m_pSideBar->setVisible(true);
    updateCommandUi();
}

// ---- project ----

bool CMainFrame::ResetCachedLists()
{
    return true;
}

bool CMainFrame::closeProjectWindows()
{
    if (!m_app.saveAllModified())
        return false;
    m_app.closeAllDocuments();
    // The view options belong to the project the windows showed, before the session moves on.
    SaveViewOptions();
    return true;
}

void CMainFrame::reloadViewOptions()
{
    m_viewOptions = ViewOptions();
    LoadViewOptions();
}

void CMainFrame::onLogin()
{
    if (!m_app.runLoginDialog())
        return;
    const Session& s = session();
    if (s.project.isEmpty())
        return;
    // After the sign-in, which the dialog lets the user try again: the project's plan and information.
    const ServerCallBatch calls;
    if (s.userRole == Session::kProjectManager || s.userRole == Session::kAdministrator
        || s.userRole == Session::kProjectLeader)
        LoadProjectPlan();
    GetProjectInfo();
    updateCommandUi();
}

void CMainFrame::LoadProjectPlan()
{
    PlanSaveProgressDialog progress;
    loadPlanShowing(progress);
}

void CMainFrame::loadPlanShowing(PlanSaveProgress& progress)
{
    PlanLoader loader(m_context.project());
    loader.setProgress(&progress);
    loader.load();
}

} // namespace dravik
