/*
 * Plugs the window families into the application at start-up. Each call gets the application and
 * the same window context; a family that borrows another's windows or dialogs also gets an
 * adapter, built here by the factories of window_links and wizard_dialogs. Adapters that keep a
 * reference to the application or its context must not outlive it.
 */
#include "app/window_families.h"

#include "app/window_links.h"
#include "app/wizard_dialogs.h"
#include "calendar/calendar_registration.h"
#include "exchange/exchange_registration.h"
#include "gantt/gantt_template.h"
#include "graphs/graphs_template.h"
#include "mail/mail_registration.h"
#include "plan/plan_template.h"
#include "projectinfo/projectinfo_registration.h"
#include "resources/resource_template.h"
#include "risks/risks_registration.h"
#include "settings/settings_registration.h"
#include "shell/proj_mgmt_app.h"
#include "tasklist/task_list_template.h"
#include "tracking/tracking_template.h"
#include "versions/versions_registration.h"
#include "wizard/new_project_wizard.h"

namespace dravik {

void registerWindowFamilies(CProjMgmtApp& app)
{
    // Every family reaches the main frame, its toolbar choices and status line through this context.
    WindowContext& context = app.windowContext();
    registerPlanTemplate(app, context, makePlanLinks(app));
    registerGanttTemplate(app, context);
    registerCalendarCommands(app, context);
    registerTaskListTemplate(app, context, makeTaskTracking(app));
    registerMailCommands(app, context, makeSmtpSettingsDialog());
    // The wizard's import dialog keeps a reference to this session, so it has to last as long as
    // the wizard's commands.
    wizard::registerWizardCommands(app, context, makeWizardDialogs(context.session()));
    registerTrackingTemplate(app, context, makeReportMail(app));
    registerGraphsTemplates(app, context, makePlanWindow(app));
    registerProjectInfo(app, context);
    // A second adapter beside the one for the graphs; both hold just the application, so they
    // answer alike.
    registerExchangeCommands(app, context, makePlanWindow(app));
    registerSettingsCommands(app, context);
    registerResourceTemplate(app, context);
    registerVersionCommands(app, context);
    registerRiskCommands(app, context);
}

} // namespace dravik
