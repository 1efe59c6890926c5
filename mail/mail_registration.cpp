#include "mail/mail_registration.h"

#include "core/session.h"
#include "mail/mailing_options_dlg.h"
#include "mail/send_mail_dlg.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/proj_mgmt_app.h"
#include "shell/report_mail_hook.h"
#include "shell/window_command.h"

namespace dravik {

void registerMailCommands(CProjMgmtApp& app)
{
    app.AddFrameCommand(WindowCommand{ cmd::kMailingOptions, QString(), [] { return !session().project.isEmpty(); },
        [&app] {
            mail::CMailingOptionsDlg dlg(session().userRole, app.mainFrame());
            dlg.exec();
        } });
    setReportMailOpener([&app](const QString& subject, const QString& body) {
        mail::CSendMailDlg dlg(app.mainFrame());
        dlg.SetInitialSubject(subject);
        dlg.SetInitialBody(body);
        dlg.exec();
    });
}

} // namespace dravik
