#include "settings/settings_registration.h"

#include "core/open_project.h"
#include "core/session.h"
#include "settings/advanced_settings.h"
#include "settings/change_password_dlg.h"
#include "settings/change_user_password_dlg.h"
#include "settings/config_server_dlg.h"
#include "settings/delete_project_dlg.h"
#include "settings/modify_status_page.h"
#include "settings/preference_pages.h"
#include "settings/preference_sheet.h"
#include "settings/template_edit.h"
#include "settings/template_sheet.h"
#include "settings/unlock_project.h"
#include "settings/warnings_dlg.h"
#include "shell/command_ids.h"
#include "shell/proj_mgmt_app.h"
#include "shell/wait_cursor.h"
#include "shell/window_command.h"
#include "shell/window_context.h"
#include "shell/window_services.h"

namespace dravik {

namespace {

void RunPreferences(const WindowContext& context, const QList<PreferencePage>& pages)
{
    WindowServices* frame = context.services();
    if (!frame)
        return;
    CPropPreferenceSheet sheet(*frame, context.project(), context.session(), pages);
    sheet.exec();
}

void RunTemplates(CProjMgmtApp& app, const WindowContext& context)
{
    std::optional<TemplateEdit::Templates> read;
    {
        WaitCursor wait;
        read = TemplateEdit::read();
    }
    if (!read)
        return;
    CTemplatePps sheet(QStringLiteral("Templates"), context.dialogParent());
    sheet.page().m_strText = read->response;
    // Going back from the code-page question reopens the sheet with what was typed.
    bool declined = true;
    while (declined) {
        if (sheet.exec() != QDialog::Accepted)
            return;
        WaitCursor wait;
        TemplateEdit::write(*read, sheet.page().m_strText, app.dvkFolder(), context.session(), &declined);
    }
}

void RunConfigureServer(Session& s)
{
    CConfigServerDlg dlg(s);
    if (dlg.run() != QDialog::Accepted)
        return;
    s.serverHost = dlg.server();
    s.serverPort = dlg.port();
}

void RunDeleteProject(CProjMgmtApp& app, WindowContext& context)
{
    CDeleteProjectDlg dlg(context.project(), context.session(), [&app, &context] {
        app.CloseAllDocuments();
        context.status().setLoginLine(QStringLiteral("       "));
    });
    dlg.run();
}

} // namespace

void registerSettingsCommands(CProjMgmtApp& app, WindowContext& context)
{
    context.session().resourceLimit = AdvancedSettings::startLimit();

    // The frame's command table decides when each may run; these only do the work.
    app.AddFrameCommand(
        WindowCommand{ cmd::kPreferences, QString(), {}, [&context] {
                          RunPreferences(context,
                              PreferencePages::forMenu(context.session().userRole, context.project().userRights()));
                      } });
    app.AddFrameCommand(WindowCommand{
        cmd::kSideBarPreferences, QString(), {}, [&context] { RunPreferences(context, PreferencePages::forSideBar()); } });
    app.AddFrameCommand(WindowCommand{ cmd::kTemplates, QString(), {}, [&app, &context] { RunTemplates(app, context); } });
    app.AddFrameCommand(WindowCommand{ cmd::kSetWarnings, QString(), {}, [] {
                                          CWarningsDlg dlg;
                                          dlg.Load();
                                          dlg.exec();
                                      } });
    app.AddFrameCommand(
        WindowCommand{ cmd::kConfigureServer, QString(), {}, [&context] { RunConfigureServer(context.session()); } });
    app.AddFrameCommand(WindowCommand{ cmd::kChangePassword, QString(), {}, [&context] {
                                          CChangePasswordDlg dlg(context.session());
                                          dlg.exec();
                                      } });
    app.AddFrameCommand(WindowCommand{ cmd::kChangeUserPassword, QString(), {}, [] {
                                          CChangeUserPasswordDlg dlg;
                                          dlg.run();
                                      } });
    app.AddFrameCommand(WindowCommand{ cmd::kDeleteProject, QString(), {}, [&app, &context] { RunDeleteProject(app, context); } });
    app.AddFrameCommand(
        WindowCommand{ cmd::kUnlockProject, QString(), {}, [&context] { UnlockProject::run(context.session()); } });
}

bool configureSmtpServer(Session& session)
{
    CConfigServerDlg dlg(session);
    dlg.m_bSmtpOnly = true;
    return dlg.run() == QDialog::Accepted;
}

} // namespace dravik
