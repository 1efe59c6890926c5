/*
 * Puts the settings commands into the main frame's menus and holds the short routines that run
 * them. Each command is a row that pairs its id, menu, text and access rule with a lambda opening
 * the matching dialog. The lambdas capture app and context by reference, so both must outlive the
 * registered commands. Session and project are fetched from the context when a command runs, not
 * when it is registered.
 */
#include "settings/settings_registration.h"

#include "core/model/open_project.h"
#include "core/session.h"
#include "settings/advanced_settings.h"
#include "settings/change_password_dlg.h"
#include "settings/change_user_password_dlg.h"
#include "settings/config_server_dlg.h"
#include "settings/delete_project_dlg.h"
#include "settings/modify_status_page.h"
#include "settings/preference_pages.h"
#include "settings/preference_sheet.h"
#include "settings/settings_commands.h"
#include "settings/template_edit.h"
#include "settings/template_sheet.h"
#include "settings/unlock_project.h"
#include "settings/warnings_dlg.h"
#include "shell/command_ids.h"
#include "shell/frame_commands.h"
#include "shell/proj_mgmt_app.h"
#include "shell/wait_cursor.h"
#include "shell/window_context.h"
#include "shell/window_services.h"

namespace dravik {

namespace {

// Shared by the menu command and the side bar button, which differ only in the pages they pass.
// Without window services nothing opens, as the sheet takes them by reference.
void runPreferences(const WindowContext& context, const QList<PreferencePage>& pages)
{
    WindowServices* frame = context.services();
    if (!frame)
        return;
    CPropPreferenceSheet sheet(*frame, context.project(), context.session(), pages);
    sheet.exec();
}

void runTemplates(CProjMgmtApp& app, const WindowContext& context)
{
    std::optional<TemplateEdit::Templates> read;
    {
        // The inner block ends the wait cursor as soon as the read returns, so it is gone before
        // the sheet opens.
        WaitCursor wait;
        read = TemplateEdit::read(context.session());
    }
    if (!read)
        return;
    CTemplatePps sheet(QStringLiteral("Templates"), context.dialogParent());
    // Must be set before exec: the sheet calls updateData(false) on its page each time it is
    // shown.
    sheet.page().m_strText = read->response;
    // Going back from the code-page question reopens the sheet with what was typed.
    bool declined = true;
    // write sets declined back to false unless the user went back, the project was locked or the
    // save was stopped, so success and other failures both leave the loop. Each pass hands over
    // the same first read as the base for the merge, and the wait cursor ends with the pass,
    // before the sheet reopens.
    while (declined) {
        if (sheet.exec() != QDialog::Accepted)
            return;
        WaitCursor wait;
        TemplateEdit::write(*read, sheet.page().m_strText, app.dvkFolder(), context.session(), &declined);
    }
}

void runConfigureServer(Session& s)
{
    // The session takes the new host and port only after acceptance; cancelling leaves both as
    // they were.
    CConfigServerDlg dlg(s);
    if (dlg.run() != QDialog::Accepted)
        return;
    s.serverHost = dlg.server();
    s.serverPort = dlg.port();
}

void runDeleteProject(CProjMgmtApp& app, WindowContext& context)
{
    // The callback closes the open documents and overwrites the login line with blanks; the dialog
    // decides when to call it.
    CDeleteProjectDlg dlg(context.project(), context.session(), [&app, &context] {
        app.closeAllDocuments();
        context.status().setLoginLine(QStringLiteral("       "));
    });
    dlg.run();
}

} // namespace

void registerSettingsCommands(CProjMgmtApp& app, WindowContext& context)
{
    context.session().resourceLimit = AdvancedSettings::startLimit();

    using R = FrameRule;
    constexpr FrameRoute kFolder = FrameRoute::Folder;
    const CommandRow rows[] = {
        { { 1090, settingscmd::kDeleteProject, "&File", "&Delete a Project", R::Administrator, kFolder }, {},
            [&app, &context] { runDeleteProject(app, context); } },
        { { 4020, settingscmd::kPreferences, "&Options", "&Preferences...", R::Project, kFolder }, {},
            [&context] {
                // Role and rights are read at each click, so the pages fit the project open at
                // that moment.
                runPreferences(
                    context, PreferencePages::forMenu(context.session().userRole, context.project().userRights()));
            } },
        { { 4030, settingscmd::kTemplates, "&Options", "&Templates...", R::ProjectLeaderOrAbove, kFolder }, {},
            [&app, &context] { runTemplates(app, context); } },
        { { 4040, settingscmd::kSetWarnings, "&Options", "Set &Warnings...", R::ProjectLeaderOrAbove, kFolder }, {},
            [] {
                CWarningsDlg dlg;
                dlg.load();
                dlg.exec();
            } },
        { { 4160, settingscmd::kConfigureServer, "&Options", "Configure &Server...", R::Always, kFolder }, {},
            [&context] { runConfigureServer(context.session()); } },
        { { 4170, settingscmd::kChangePassword, "&Options", "Change P&assword...", R::Project, kFolder }, {},
            [&context] {
                CChangePasswordDlg dlg(context.session());
                dlg.exec();
            } },
        { { 4180, settingscmd::kChangeUserPassword, "&Options", "C&hange User Password...", R::ProjectAdministrator,
              kFolder },
            {},
            [] {
                CChangeUserPasswordDlg dlg;
                dlg.run();
            } },
        { { 4190, settingscmd::kUnlockProject, "&Options", "U&nlock Project...", R::ProjectAdministrator, kFolder }, {},
            [&context] { UnlockProject::run(context.session()); } },
        // The side bar's Preferences button, a place the frame keeps.
        { { 0, cmd::kSideBarPreferences, nullptr, nullptr, R::Project, kFolder }, {},
            [&context] { runPreferences(context, PreferencePages::forSideBar()); } },
    };
    // The rows are a local array whose lambdas run long after this function has returned, which is
    // why they capture only the two references and no locals.
    app.addCommands(rows);
}

// The flag has to be set before run, which shows the dialog. Unlike runConfigureServer, nothing is
// copied from the dialog to the session here.
bool configureSmtpServer(Session& session)
{
    CConfigServerDlg dlg(session);
    dlg.m_bSmtpOnly = true;
    return dlg.run() == QDialog::Accepted;
}

} // namespace dravik
