#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <span>

#include "shell/document_template.h"
#include "shell/frame_commands.h"
#include "shell/frame_host.h"
#include "shell/login_process.h"
#include "shell/window_context.h"

namespace dravik {

class CMainFrame;

// The one application object: start-up, the document templates, the kind of window being opened,
// the working folder and the application-wide commands (About, Tip of the Day, Exit).
class CProjMgmtApp : public FrameHost {
public:
    CProjMgmtApp();
    ~CProjMgmtApp() override;
    CProjMgmtApp(const CProjMgmtApp&) = delete;
    CProjMgmtApp& operator=(const CProjMgmtApp&) = delete;

    // The application object of this run; null before one is constructed.
    static CProjMgmtApp* instance();

    // Start-up: false ends the program without a main window, with kStartUpFailed as its exit
    // status. arguments are the command line's words after the program name, as the system passed
    // them.
    bool InitInstance(const QStringList& arguments);
    static constexpr int kStartUpFailed = 1;
    // Exit clean-up: the connection settings file, the working calendar.
    void ExitInstance();

    // Registers the template of a kind of window (in the order start-up registers them). A kind
    // whose template is not registered has its View command disabled.
    void addDocTemplate(int viewKind, std::unique_ptr<CDocTemplate> docTemplate);
    CDocTemplate* docTemplate(int viewKind) const override;
    // Every registered template, in registration order.
    QList<CDocTemplate*> docTemplates() const override;

    // A folder's command table: its rows join the main frame's menus, in their places. A folder
    // registers it at start-up, before the frame is made; until then its commands are not there.
    void addCommands(std::span<const CommandRow> rows) { m_commands.add(rows); }
    const FrameCommands& commands() const override { return m_commands; }
    // The folder row that carries the id out; null when no folder brought one.
    const CommandRow* frameCommand(int id) const { return m_commands.handler(id); }

    // Whether an open document, or the plan, holds changes not yet saved.
    bool anyModified() const override;
    // Asks every open document to save its changes (false when the user cancelled), then closes them.
    bool saveAllModified() override;
    void closeAllDocuments() override;

    // The two task-report documents are forgotten at every login.
    void ResetReportDocs();

    CMainFrame* mainFrame() const { return m_pMainFrame; }
    void setMainFrame(CMainFrame* frame) { m_pMainFrame = frame; }
    void frameGone(CMainFrame* frame) override;

    // What every window family is handed at registration; the main frame fills in its part.
    WindowContext& windowContext() override { return m_context; }

    // The working folder (ends with a separator) and its "Dvk" folder of per-user files.
    QString workFolder() const { return m_szWorkFolder; }
    void setWorkFolder(const QString& folder);
    QString dvkFolder() const override;

    // Application commands.
    void onAppAbout() override;
    void onTipOfTheDay() override;
    void onAppExit() override;

    // Runs the login dialog over the main frame; true after a successful login.
    bool runLoginDialog() override;
    // What the login does to the windows: closes the project's documents, writes the status line,
    // forgets the cached documents and lists.
    LoginProcess::Hooks loginHooks();
    // Creates the Tip of the Day and runs it when its start-up option is on.
    void ShowTipAtStartup();

    static const QString kModuleProgId; // "Velmora.Ombrix.1"
    static const QString kMissingModule;
    // The registry file that could not be read: %1 its path, %2 what is wrong with it.
    static const QString kUnreadableRegistry;

    // The splash screen's showing. Tests set it to 0; showSplash and showTips let them leave those
    // windows out. The main frame shows at once: a wait before it would leave the user with no window.
    int m_nSplashMs = 2000;
    bool m_bShowSplash = true;
    bool m_bShowTips = true;

    // The kind of window the main frame is opening; read by new child frames.
    int m_nViewKind = 0;

    QPointer<CDocument> m_pStatusChangeDoc;
    QPointer<CDocument> m_pTaskReportDoc;

    void setOpeningViewKind(int viewKind) override { m_nViewKind = viewKind; }
    CDocument* taskReportDoc() const override { return m_pTaskReportDoc; }
    void setTaskReportDoc(CDocument* doc) override { m_pTaskReportDoc = doc; }
    CDocument* statusChangeDoc() const override { return m_pStatusChangeDoc; }
    void setStatusChangeDoc(CDocument* doc) override { m_pStatusChangeDoc = doc; }

private:
    QString m_szWorkFolder;
    CMainFrame* m_pMainFrame = nullptr;
    WindowContext m_context;
    std::vector<std::pair<int, std::unique_ptr<CDocTemplate>>> m_templates;
    FrameCommands m_commands;
};

} // namespace dravik
