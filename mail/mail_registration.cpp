/*
 * Connects the mail dialogs to the application's commands and opens the report mail form for other
 * windows. Each row pairs a command's menu data with an optional condition and the handler that
 * opens its dialog. The handlers build a fresh dialog at each call and read the session then, not
 * at registration.
 */
#include "mail/mail_registration.h"

#include <memory>

#include "core/session.h"
#include "mail/feedback_dlg.h"
#include "mail/mail_commands.h"
#include "mail/mail_customize_dlg.h"
#include "mail/mailing_options_dlg.h"
#include "mail/recommend_dlg.h"
#include "mail/send_mail_dlg.h"
#include "mail/survey_dlg.h"
#include "shell/frame_commands.h"
#include "shell/proj_mgmt_app.h"
#include "shell/window_context.h"

namespace dravik {

void registerMailCommands(CProjMgmtApp& app, WindowContext& context, std::shared_ptr<SmtpSettingsDialog> smtpSettings)
{
    // This and the handlers hold the context by reference, so it must outlive the registered
    // commands.
    const auto projectOpen = [&context] { return !context.session().project.isEmpty(); };
    using R = FrameRule;
    constexpr FrameRoute kFolder = FrameRoute::Folder;
    const CommandRow rows[] = {
        { { 4050, mailcmd::kMailingOptions, "&Options", "&Mailing Options...", R::ProjectNotAdministrator, kFolder },
            projectOpen,
            [&context] {
                mail::CMailingOptionsDlg dlg(context.session().userRole, context.dialogParent());
                dlg.exec();
            } },
        // Like the maker's forms, the customization opens without a parent.
        { { 4060, mailcmd::kCustomizeMails, "&Options", "C&ustomize Mails...", R::ProjectPlanEditor, kFolder },
            projectOpen,
            [&context] {
                mail::CMailCustomizeDlg dlg(context.session());
                dlg.exec();
            } },
        // The maker's forms open without a parent, as their own windows.
        { { 6070, mailcmd::kFeedback, "&Help", "F&eedback...", R::Always, kFolder }, {},
            [&context, smtpSettings] {
                // The handler's copy of the shared pointer keeps the SMTP settings dialog alive
                // between calls. The form is on the heap because run() may have to leave it alive
                // after returning, while the mail program still has the message.
                mail::CMailFormDlg::run(std::make_unique<mail::CFeedbackDlg>(context.session(), smtpSettings));
            } },
        { { 7010, mailcmd::kSurvey, "&Want More", "Your &Opinion Matters!", R::Always, kFolder }, {},
            [&context] { mail::CMailFormDlg::run(std::make_unique<mail::CSurveyDlg>(context.session())); } },
        { { 7020, mailcmd::kRecommend, "&Want More", "&Recommend this product", R::Always, kFolder }, {},
            [] { mail::CMailFormDlg::run(std::make_unique<mail::CRecommendDlg>()); } },
    };
    app.addCommands(rows);
}

void openReportMail(QWidget* parent, const QString& subject, const QString& body)
{
    // The texts are set before exec(), which returns only when the dialog is closed or hidden.
    mail::CSendMailDlg dlg(parent);
    dlg.setInitialSubject(subject);
    dlg.setInitialBody(body);
    dlg.exec();
}

} // namespace dravik
