#include "shell/proj_mgmt_app.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include "core/files/connection_settings_file.h"
#include "core/model/open_project.h"
#include "core/model/risk_record.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/model/work_calendar.h"
#include "platform/com/com.h"
#include "platform/file/file_size_signal.h"
#include "platform/registry/registry.h"
#include "shell/about_dlg.h"
#include "shell/command_line.h"
#include "shell/first_sign_in.h"
#include "shell/install_dir.h"
#include "shell/login_dlg.h"
#include "shell/main_frame.h"
#include "shell/splash_dlg.h"
#include "shell/tip_dlg.h"
#include "shell/wait_cursor.h"

namespace dravik {

const QString CProjMgmtApp::kModuleProgId = QStringLiteral("Velmora.Ombrix.1");
const QString CProjMgmtApp::kMissingModule = QStringLiteral(
    "A required Dll 'VelmoraOmbrix.dll' is missing or not registered.\nPlease reinstall the application");

const QString CProjMgmtApp::kUnreadableRegistry
    = QStringLiteral("The registry file %1 could not be read: %2.\nIt was left as it is, and without it the server "
                     "module cannot be found.\nPlease mend or remove the file, then start the application again.");

namespace {
CProjMgmtApp* g_pApp = nullptr;

// How long the frame may take to be mapped before the start goes on without it.
constexpr qint64 kExposeWaitMs = 500;

// Puts the frame on screen now: the sign-in and the plan's load that follow hold the thread for
// seconds on a large plan, and the window system maps and paints a window only when asked to.
void paintNow(QWidget& frame)
{
    QElapsedTimer waited;
    waited.start();
    while (frame.windowHandle() && !frame.windowHandle()->isExposed() && waited.elapsed() < kExposeWaitMs) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(1);
    }
    frame.repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

CProjMgmtApp::CProjMgmtApp()
    : m_context(openProject())
{
    g_pApp = this;
    // Made where the program starts, before anything is written: a file-size limit on the program
    // fails a write, which is told as a full disk is, and never ends the program with unsaved edits.
    platform::letWritesFailPastFileSizeLimit();
}

CProjMgmtApp::~CProjMgmtApp()
{
    if (g_pApp == this)
        g_pApp = nullptr;
}

CProjMgmtApp* CProjMgmtApp::instance()
{
    return g_pApp;
}

bool CProjMgmtApp::InitInstance(const QStringList& arguments)
{
    // Without the server API module the program can reach nothing.
    com::CLSID clsid{};
    if (com::failed(com::CLSIDFromProgID(kModuleProgId.toStdString(), &clsid))) {
        // A registry file that can't be read hides the module's registration: the user must learn
        // of the file, not be sent to reinstall.
        if (const std::optional<std::string> why = registry::Registry::unreadableBecause())
            showMessage(kUnreadableRegistry.arg(
                            QString::fromStdString(registry::registryFile().string()), QString::fromStdString(*why)),
                PromptIcon::Error);
        else
            showMessage(kMissingModule, PromptIcon::Error);
        return false;
    }

    const CommandLine line = CommandLine::fromArguments(arguments);
    if (!FirstSignIn::run(line))
        return false;
    Session& s = session();
    s.serverHost = FirstSignIn::kLocalHost;
    s.serverPort = Session::kDefaultPort;

    if (line.isEmpty() && m_bShowSplash) {
        CSplashDlg splash(nullptr, m_nSplashMs);
        splash.exec();
    }

    const QString installDir = InstallDir::locate();
    s.installDir = installDir;
    if (!installDir.isEmpty())
        s.appDir = installDir;

    setWorkFolder(QDir::currentPath());
    QDir().mkpath(dvkFolder());

    auto* frame = new CMainFrame(*this);
    if (!frame->OnCreate()) {
        delete frame;
        return false;
    }
    frame->setAttribute(Qt::WA_DeleteOnClose);
    setMainFrame(frame);
    // Without a window manager nobody maximises the window: give it the screen to start with.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        frame->setGeometry(screen->availableGeometry());
    frame->showMaximized();
    paintNow(*frame);

    const bool loggedIn = runLoginDialog();
    if (!loggedIn) {
        s.project.clear();
        s.userId.clear();
        s.userRole = 0;
    }
    // The hand-over to the main frame waits for the event loop, as a posted message would.
    if (line.isEmpty()) {
        if (!s.project.isEmpty()) {
            frame->LoadViewOptions();
            QMetaObject::invokeMethod(frame, &CMainFrame::OnOpenProjectViews, Qt::QueuedConnection);
        } else if (s.userRole == Session::kAdministrator) {
            QMetaObject::invokeMethod(frame, &CMainFrame::onAddNewProject, Qt::QueuedConnection);
        }
    } else {
        if (loggedIn)
            QMetaObject::invokeMethod(frame, &CMainFrame::OnOpenProjectViews, Qt::QueuedConnection);
        if (!s.project.isEmpty())
            frame->LoadViewOptions();
    }

    frame->update();
    if (m_bShowTips)
        ShowTipAtStartup();
    return true;
}

void CProjMgmtApp::frameGone(CMainFrame* frame)
{
    if (m_pMainFrame == frame)
        m_pMainFrame = nullptr;
}

void CProjMgmtApp::ExitInstance()
{
    if (!m_szWorkFolder.isEmpty())
        SaveConnectionSettings(m_szWorkFolder);
    g_workCalendar.Clear();
}

bool CProjMgmtApp::runLoginDialog()
{
    CLoginDlg dlg(dvkFolder(), loginHooks(), m_pMainFrame);
    return dlg.run() == QDialog::Accepted;
}

LoginProcess::Hooks CProjMgmtApp::loginHooks()
{
    LoginProcess::Hooks hooks;
    hooks.closeDocuments = [this] { return m_pMainFrame ? m_pMainFrame->closeProjectWindows() : true; };
    hooks.showLoginLine = [this](const QString& line) {
        if (m_pMainFrame)
            m_pMainFrame->setLoginLine(line);
    };
    hooks.resetAfterLogin = [this] {
        ResetReportDocs();
        if (m_pMainFrame) {
            m_pMainFrame->reloadViewOptions();
            m_pMainFrame->ResetCachedLists();
            m_pMainFrame->updateCommandUi();
        }
        // The risk-log events an earlier run of this user kept, because the log could not take them then,
        // are appended at the sign-in to their project.
        if (!session().project.isEmpty())
            tellRiskLogWaiting(appendKeptRiskLogEvents());
    };
    return hooks;
}

void CProjMgmtApp::ShowTipAtStartup()
{
    CTipDlg tip(m_pMainFrame);
    if (tip.m_bStartup)
        tip.exec();
}

void CProjMgmtApp::addDocTemplate(int viewKind, std::unique_ptr<CDocTemplate> docTemplate)
{
    for (auto& entry : m_templates)
        if (entry.first == viewKind) {
            entry.second = std::move(docTemplate);
            return;
        }
    m_templates.emplace_back(viewKind, std::move(docTemplate));
}

CDocTemplate* CProjMgmtApp::docTemplate(int viewKind) const
{
    for (const auto& entry : m_templates)
        if (entry.first == viewKind)
            return entry.second.get();
    return nullptr;
}

QList<CDocTemplate*> CProjMgmtApp::docTemplates() const
{
    QList<CDocTemplate*> out;
    for (const auto& entry : m_templates)
        out.append(entry.second.get());
    return out;
}

bool CProjMgmtApp::anyModified() const
{
    if (openProject().isPlanModified())
        return true;
    for (CDocTemplate* t : docTemplates())
        for (CDocument* doc : t->documents())
            if (doc->isModified())
                return true;
    return false;
}

bool CProjMgmtApp::saveAllModified()
{
    for (CDocTemplate* t : docTemplates())
        if (!t->saveAllModified())
            return false;
    return true;
}

void CProjMgmtApp::closeAllDocuments()
{
    for (CDocTemplate* t : docTemplates())
        t->closeAllDocuments();
}

void CProjMgmtApp::ResetReportDocs()
{
    m_pStatusChangeDoc = nullptr;
    m_pTaskReportDoc = nullptr;
}

void CProjMgmtApp::setWorkFolder(const QString& folder)
{
    m_szWorkFolder = folder.isEmpty() ? QStringLiteral("./") : QDir::cleanPath(folder) + QLatin1Char('/');
}

QString CProjMgmtApp::dvkFolder() const
{
    return m_szWorkFolder + QStringLiteral("Dvk");
}

void CProjMgmtApp::onAppAbout()
{
    CAboutDlg dlg(m_pMainFrame);
    dlg.exec();
}

void CProjMgmtApp::onTipOfTheDay()
{
    CTipDlg dlg(m_pMainFrame);
    dlg.exec();
}

void CProjMgmtApp::onAppExit()
{
    if (m_pMainFrame)
        m_pMainFrame->OnClose();
}

} // namespace dravik
