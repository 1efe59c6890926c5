/*
 * Connects the project information and phases dialogs to the windows that open them: the first
 * through a frame command, the second through a plain function. Both dialogs live on the stack and
 * are finished when run() returns.
 */
#include "projectinfo/projectinfo_registration.h"

#include "core/session.h"
#include "projectinfo/phases_dlg.h"
#include "projectinfo/project_info_dlg.h"
#include "projectinfo/projectinfo_commands.h"
#include "shell/frame_commands.h"
#include "shell/proj_mgmt_app.h"
#include "shell/window_context.h"

namespace dravik {

void registerProjectInfo(CProjMgmtApp& app, WindowContext& context)
{
    // Both lambdas hold the context by reference, so it must outlive the command.
    const auto projectOpen = [&context] { return !context.session().project.isEmpty(); };
    const CommandRow rows[] = {
        { { 1110, projectinfocmd::kProjectInformation, "&File", "Project &Information", FrameRule::Project,
              FrameRoute::Folder },
            projectOpen,
            [&context] {
                CProjectInfoDlg dlg(context.project(), context.session(), context.dialogParent());
                dlg.run();
            } },
    };
    app.addCommands(rows);
}

void openProjectPhases(COpenProject& project, const Session& session, QWidget* parent)
{
    CPhasesDlg dlg(project, session, parent);
    dlg.run();
}

} // namespace dravik
