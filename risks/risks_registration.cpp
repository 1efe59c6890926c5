#include "risks/risks_registration.h"

#include "core/open_project.h"
#include "core/session.h"
#include "risks/risk_log_dlg.h"
#include "risks/risk_step.h"
#include "risks/risks_occurred_dlg.h"
#include "risks/update_risk_db_dlg.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/proj_mgmt_app.h"
#include "shell/risk_log_step_hook.h"
#include "shell/window_command.h"

namespace dravik {

namespace {

// Managers and administrators, and project leaders the project lets modify the plan.
bool MayManageRisks()
{
    const Session& s = session();
    if (s.project.isEmpty())
        return false;
    if (s.userRole == Session::kProjectManager || s.userRole == Session::kAdministrator)
        return true;
    return s.userRole == Session::kProjectLeader && openProject().userRights()[0];
}

QString RunRisksOccurred(const PlanCommitChanges& changes)
{
    CRisksOccurredDlg dlg(changes, mainFrame());
    dlg.exec();
    return dlg.occurredRisks();
}

} // namespace

void registerRiskCommands(CProjMgmtApp& app)
{
    static RiskStep step(RunRisksOccurred);
    setRiskLogStep(&step);
    app.AddFrameCommand(WindowCommand{ cmd::kUpdateRiskDatabase, QString(), MayManageRisks, [] {
                                          CUpdateRiskDbDlg dlg;
                                          dlg.exec();
                                      } });
    app.AddFrameCommand(WindowCommand{ cmd::kViewRiskLog, QString(), MayManageRisks, [] {
                                          CRiskLogDlg dlg;
                                          dlg.exec();
                                      } });
}

} // namespace dravik
