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
    registerPlanTemplate(app, makePlanLinks(app));
    registerGanttTemplate(app);
    registerCalendarCommands(app);
    registerTaskListTemplate(app, makeTaskListLinks());
    registerMailCommands(app, makeFeedbackLinks());
    wizard::registerWizardCommands(app, makeWizardDialogs());
    registerTrackingTemplate(app, makeTrackingLinks(app));
    registerGraphsTemplates(app);
    registerProjectInfo(app);
    registerExchangeCommands(app);
    registerSettingsCommands(app);
    registerResourceTemplate(app);
    registerVersionCommands(app);
    registerRiskCommands(app);
}

} // namespace dravik
