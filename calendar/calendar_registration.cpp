/*
 * Ties the frame's menu and side bar entries to the calendar dialogs. Each row joins a command's
 * place and rule with a test of whether it may run and the action that runs it. The actions open
 * the editor directly or go through the exchange commands, which receive their windows as hooks.
 * Tests and actions hold the window context by reference, so it must outlive the registered
 * commands.
 */
#include "calendar/calendar_registration.h"

#include "calendar/calendar_commands.h"
#include "calendar/calendar_config_dlg.h"
#include "calendar/calendar_exchange.h"
#include "calendar/import_calendar_dlg.h"
#include "core/model/open_project.h"
#include "core/session.h"
#include "shell/command_ids.h"
#include "shell/frame_commands.h"
#include "shell/proj_mgmt_app.h"
#include "shell/save_file_dialog.h"
#include "shell/window_context.h"

namespace dravik {

namespace {

// Export and import need an open project and one of these three roles; an empty project name
// refuses even an administrator.
bool mayExchangeCalendar(const Session& s)
{
    return !s.project.isEmpty()
        && (s.userRole == Session::kProjectLeader || s.userRole == Session::kProjectManager
            || s.userRole == Session::kAdministrator);
}

void runEditor(COpenProject& project, const Session& session)
{
    CCalendarConfigDlg dlg(project, session);
    // Loaded before the dialog runs, so the window opens on the stored calendar.
    dlg.LoadCalendar();
    // A stored calendar has already reloaded the working calendar and, after Ok, the plan's dates.
    dlg.exec();
}

CalendarExchange::Hooks exchangeHooks(const WindowContext& context)
{
    // The hooks refer to the context and don't copy it. They are built anew for each run of a
    // command and are needed only while it lasts.
    CalendarExchange::Hooks hooks;
    hooks.chooseExportPath = [&context](const QString& defaultName) {
        // The name is used as typed: a calendar file gets no extension of its own.
        return SaveFileDialog::ask(
            context.dialogParent(), QString(), defaultName, QStringLiteral("Tembrel calendar Files(*.cal)"), QString());
    };
    hooks.runImportDialog = [&context] {
        CImportCalendarDlg dlg(context.project(), context.session());
        // Only an accepted dialog counts as a stored calendar, and that result decides whether the
        // import goes on to open the editor.
        return dlg.exec() == QDialog::Accepted;
    };
    hooks.openEditor = [&context] { runEditor(context.project(), context.session()); };
    return hooks;
}

} // namespace

void registerCalendarCommands(CProjMgmtApp& app, WindowContext& context)
{
    // Project, session and rights are looked up when a test or action is called, not at
    // registration, so a later change of project or role is seen.
    const auto mayChangePlan = [&context] { return context.mayChangePlan(); };
    const auto mayExchange = [&context] { return mayExchangeCalendar(context.session()); };
    const auto openEditor = [&context] { runEditor(context.project(), context.session()); };
    using R = FrameRule;
    constexpr FrameRoute kFolder = FrameRoute::Folder;
    // The editor rows share one test and one action, so the menu and the side bar behave alike.
    // The exchange rows have the rule R::Always and leave the role decision to mayExchange.
    const CommandRow rows[] = {
        { { 4080, calendarcmd::kConfigureCalendar, "&Options", "Configure &Calendar...", R::ProjectPlanEditor,
              kFolder },
            mayChangePlan, openEditor },
        { { 4110, calendarcmd::kImportCalendar, "&Options/&Data Exchange", "&Import Calendar...", R::Always, kFolder },
            mayExchange, [&context] { CalendarExchange::importCalendar(exchangeHooks(context), context.session()); } },
        { { 4120, calendarcmd::kExportCalendar, "&Options/&Data Exchange", "Export &Calendar...", R::Always, kFolder },
            mayExchange, [&context] { CalendarExchange::exportCalendar(exchangeHooks(context), context.session()); } },
        // The side bar's Calendar button, a place the frame keeps.
        { { 0, cmd::kCalendar, nullptr, nullptr, R::ProjectPlanEditor, kFolder }, mayChangePlan, openEditor },
    };
    app.addCommands(rows);
}

} // namespace dravik
