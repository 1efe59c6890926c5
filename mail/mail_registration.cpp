#include "mail/mail_registration.h"

#include <memory>

#include "core/session.h"
#include "mail/feedback_dlg.h"
#include "mail/mail_customize_dlg.h"
#include "mail/mailing_options_dlg.h"
#include "mail/recommend_dlg.h"
#include "mail/send_mail_dlg.h"
#include "mail/survey_dlg.h"
#include "shell/command_ids.h"
#include "shell/proj_mgmt_app.h"
#include "shell/window_command.h"
#include "shell/window_context.h"

namespace dravik {

void registerMailCommands(CProjMgmtApp& app, WindowContext& context, const mail::FeedbackLinks& feedback)
{
    const auto projectOpen = [&context] { return !context.session().project.isEmpty(); };
    app.AddFrameCommand(WindowCommand{ cmd::kMailingOptions, QString(), projectOpen,
        [&context] {
            mail::CMailingOptionsDlg dlg(context.session().userRole, context.dialogParent());
            dlg.exec();
        } });
    // Like the maker's forms, the customization opens without a parent.
    app.AddFrameCommand(WindowCommand{ cmd::kCustomizeMails, QString(), projectOpen, [&context] {
                                          mail::CMailCustomizeDlg dlg(context.session());
                                          dlg.exec();
                                      } });
    // The maker's forms open without a parent, as their own windows.
    app.AddFrameCommand(WindowCommand{ cmd::kFeedback, QString(), {}, [&context, feedback] {
                                          mail::CMailFormDlg::run(
                                              std::make_unique<mail::CFeedbackDlg>(context.session(), feedback));
                                      } });
    app.AddFrameCommand(WindowCommand{ cmd::kSurvey, QString(), {},
        [&context] { mail::CMailFormDlg::run(std::make_unique<mail::CSurveyDlg>(context.session())); } });
    app.AddFrameCommand(WindowCommand{ cmd::kRecommend, QString(), {}, [] {
                                          mail::CMailFormDlg::run(std::make_unique<mail::CRecommendDlg>());
                                      } });
}

void openReportMail(QWidget* parent, const QString& subject, const QString& body)
{
    mail::CSendMailDlg dlg(parent);
    dlg.SetInitialSubject(subject);
    dlg.SetInitialBody(body);
    dlg.exec();
}

} // namespace dravik
