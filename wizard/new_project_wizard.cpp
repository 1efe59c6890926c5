/*
 * Takes an administrator from the menu command to a finished project and, if wanted, a login to
 * it. The command checks that the interface configuration file exists, then runs the five-page
 * dialog, whose pages share what was entered by holding references to one another. Only a finished
 * wizard yields a project id. The session is switched to that id after the user agrees and the old
 * project's windows have closed, and is switched back if the login does not succeed.
 */
#include "wizard/new_project_wizard.h"

#include <QFile>

#include "core/model/open_project.h"
#include "core/model/project_info_record.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"
#include "core/session.h"
#include "shell/command_ids.h"
#include "shell/frame_commands.h"
#include "shell/proj_mgmt_app.h"
#include "shell/window_context.h"
#include "shell/window_services.h"
#include "wizard/ui_config_file.h"

namespace dravik::wizard {

// Members are built in the order the class declares them, so a page must be declared after the
// pages it is given: m_risks comes last because it takes m_info, m_schedule and m_resources.
CNewProjectWizardDlg::CNewProjectWizardDlg(const WizardDialogs& dialogs, Session& session, QWidget* parent)
    : CWizardHostDlg(parent)
    , m_info(session)
    , m_schedule(m_info, session)
    , m_resources(m_info, dialogs, session)
    , m_tasks(m_info, m_schedule, session)
    , m_risks(m_info, m_schedule, m_resources, dialogs, session)
{
    // The order of these calls sets the page indexes, which decide Back and Next, the progress
    // texts and the order in which Finish saves.
    AddPage(&m_info);
    AddPage(&m_schedule);
    AddPage(&m_resources);
    AddPage(&m_tasks);
    AddPage(&m_risks);
    // Finish calls this when the user chooses to remove a partly created project. Returning true
    // makes the flow forget what was saved, so it must be returned only once the server has
    // deleted the project.
    flow().onRemoveStored = [this] {
        CServerCall call;
        call.m_bQuiet = true;
        int result = 0;
        if (call.DeleteProject(m_info.projectId(), result))
            return true;
        showMessage(
            QStringLiteral("The project could not be removed from the server.\n") + CServerError::message(result),
            PromptIcon::Information);
        return false;
    };
}

void runNewProject(CProjMgmtApp& app, WindowContext& context, const WizardDialogs& dialogs)
{
    // The name is appended with no separator, so appDir has to end with one.
    if (!QFile::exists(context.session().appDir + uiConfigFileName())) {
        showMessage(QStringLiteral("Could not find configurations file, make sure the application is installed "
                                   "correctly and the file 'Project ManagementCfgUI.cfg' exists in the same "
                                   "directory as the Tembrel executable."),
            PromptIcon::Information);
        return;
    }
    QString projectId;
    {
        // The inner block destroys the dialog and its pages before the login question, so the id
        // is copied out first.
        CNewProjectWizardDlg wizard(dialogs, context.session(), context.dialogParent());
        if (wizard.exec() != CWizardHostDlg::kFinished)
            return;
        projectId = wizard.infoPage().projectId();
    }
    if (prompt().message(QString(),
            QStringLiteral("The project has been added in the server %1, Do you want to login and work on the new "
                           "project?")
                .arg(context.session().serverHost),
            PromptButtons::YesNo, PromptIcon::Information, PromptAnswer::No)
        != PromptAnswer::Yes)
        return;
    // The old project's windows go first, each with its own save question: what they save must reach
    // the old project, and a Cancel there leaves everything as it was.
    if (WindowServices* frame = context.services(); frame && !frame->closeProjectWindows())
        return;
    Session& s = context.session();
    // Both values are kept because the login dialog runs with the new ones already in the session.
    const QString oldProject = s.project;
    const bool oldAutoLogin = s.autoLogin;
    s.autoLogin = true;
    s.project = projectId;
    if (app.runLoginDialog()) {
        GetProjectInfo();
        return;
    }
    // Not logged in to the new project: the session stays with the project it is logged in to.
    s.project = oldProject;
    s.autoLogin = oldAutoLogin;
}

void registerWizardCommands(CProjMgmtApp& app, WindowContext& context, WizardDialogs dialogs)
{
    // The handlers hold app and context by reference, so both must outlive the registered command;
    // dialogs is copied into the handler.
    const CommandRow rows[] = {
        { { 1080, cmd::kAddNewProject, "&File", "Add a &New Project", FrameRule::Administrator, FrameRoute::Folder },
            [&context] { return context.session().userRole == Session::kAdministrator; },
            [&app, &context, dialogs] { runNewProject(app, context, dialogs); } },
    };
    app.addCommands(rows);
}

} // namespace dravik::wizard
