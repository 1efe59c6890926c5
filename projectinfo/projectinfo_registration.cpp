#include "projectinfo/projectinfo_registration.h"

#include "core/session.h"
#include "projectinfo/phases_dlg.h"
#include "projectinfo/project_info_dlg.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/proj_mgmt_app.h"
#include "shell/window_command.h"

namespace dravik {

void registerProjectInfo(CProjMgmtApp& app)
{
    app.AddFrameCommand(WindowCommand{ cmd::kProjectInformation, QString(), [] { return !session().project.isEmpty(); },
        [&app] {
            CProjectInfoDlg dlg(app.mainFrame());
            dlg.run();
        } });
}

void openProjectPhases(CProjMgmtApp& app)
{
    CPhasesDlg dlg(app.mainFrame());
    dlg.run();
}

} // namespace dravik
