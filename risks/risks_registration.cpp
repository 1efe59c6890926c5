/*
 * Ties the risk dialogs to the rest of the program: two menu commands for the main frame, and the
 * step that a plan save runs to ask for the risks behind its changes. The lambdas hold the window
 * context by reference, so it must outlive both the commands and the step.
 */
#include "risks/risks_registration.h"

#include "core/model/open_project.h"
#include "core/session.h"
#include "risks/risk_log_dlg.h"
#include "risks/risk_step.h"
#include "risks/risks_commands.h"
#include "risks/risks_occurred_dlg.h"
#include "risks/update_risk_db_dlg.h"
#include "shell/frame_commands.h"
#include "shell/proj_mgmt_app.h"
#include "shell/window_context.h"

namespace dravik {

std::shared_ptr<RiskLogStep> makePlanSaveRiskStep(const WindowContext& context, std::shared_ptr<ReportMail> mail)
{
    // The shared pointer is copied into the step, which keeps the mail object alive. A null one
    // merely leaves Send Mail disabled.
    return std::make_shared<RiskStep>([&context, mail](const PlanSaveChanges& changes) {
        CRisksOccurredDlg dlg(changes, context.session(), context.dialogParent(), true, mail);
        dlg.exec();
        // Read after exec(), because the names are known only once OK has counted the checked
        // risks, and before the dialog goes out of scope.
        return dlg.occurredRisks();
    });
}

void registerRiskCommands(CProjMgmtApp& app, WindowContext& context)
{
    const auto mayChangePlan = [&context] { return context.mayChangePlan(); };
    const CommandRow rows[] = {
        { { 5000, riskcmd::kUpdateRiskDatabase, "&Risk", "&Update Risk Database", FrameRule::ProjectPlanEditor,
              FrameRoute::Folder },
            mayChangePlan,
            [&context] {
                CUpdateRiskDbDlg dlg(context.session(), context.dialogParent());
                dlg.exec();
            } },
        { { 5010, riskcmd::kViewRiskLog, "&Risk", "&View Risk Log", FrameRule::ProjectPlanEditor, FrameRoute::Folder },
            mayChangePlan,
            [&context] {
                CRiskLogDlg dlg(context.session(), context.dialogParent());
                dlg.exec();
            } },
    };
    app.addCommands(rows);
}

} // namespace dravik
