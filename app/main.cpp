#include <QApplication>

#include "core/desktop_actions.h"
#include "core/prompt.h"
#include "shell/desktop_services.h"
#include "shell/message_box_prompt.h"
#include "shell/proj_mgmt_app.h"
#include "shell/program_pictures.h"

#include "app/wizard_dialogs.h"
#include "calendar/calendar_registration.h"
#include "exchange/exchange_registration.h"
#include "gantt/gantt_template.h"
#include "graphs/graphs_template.h"
#include "mail/mail_registration.h"
#include "plan/plan_template.h"
#include "projectinfo/projectinfo_registration.h"
#include "settings/settings_registration.h"
#include "resources/resource_template.h"
#include "tasklist/task_list_template.h"
#include "tracking/tracking_template.h"
#include "wizard/new_project_wizard.h"
#include "risks/risks_registration.h"
#include "versions/versions_registration.h"

int main(int argc, char* argv[])
{
    QApplication qtApp(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorvex - Tembrel"));
    QApplication::setWindowIcon(dravik::ProgramPictures::programIcon());

    dravik::MessageBoxPrompt messageBoxes;
    dravik::PromptScope promptScope(messageBoxes);
    dravik::DesktopServices desktop;
    dravik::setDesktopActions(&desktop);

    dravik::CProjMgmtApp app;
    dravik::registerPlanTemplate(app);
    dravik::registerGanttTemplate(app);
    dravik::registerCalendarCommands(app);
    dravik::registerTaskListTemplate(app);
    dravik::registerMailCommands(app);
    dravik::wizard::registerWizardCommands(app, dravik::makeWizardDialogs());
    dravik::registerTrackingTemplate(app);
    dravik::registerGraphsTemplates(app);
    dravik::registerProjectInfo(app);
    dravik::registerExchangeCommands(app);
    dravik::registerSettingsCommands(app);
    dravik::registerResourceTemplate(app);
    dravik::registerVersionCommands(app);
    dravik::registerRiskCommands(app);
    QStringList words = QCoreApplication::arguments();
    words.removeFirst();
    int code = 0;
    if (app.InitInstance(words))
        code = QApplication::exec();
    app.ExitInstance();
    dravik::setDesktopActions(nullptr);
    return code;
}
