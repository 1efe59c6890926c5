#pragma once

#include "mail/mail_form_dlg.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace dravik {
class Session;
class SmtpSettingsDialog;
} // namespace dravik

namespace dravik::mail {

struct FeedbackDetails;

// "Tembrel - Feedback form": the user's feedback, mailed to the maker with a summary of the computer.
class CFeedbackDlg : public CMailFormDlg {
    Q_OBJECT
public:
    // smtpSettings is offered when the feedback could not be sent.
    explicit CFeedbackDlg(
        const Session& session, std::shared_ptr<SmtpSettingsDialog> smtpSettings = {}, QWidget* parent = nullptr);

    FeedbackDetails details() const;
    void setDetails(const FeedbackDetails& details);

    void accept() override;
    void reject() override;

private:
    const Session& m_session;
    std::shared_ptr<SmtpSettingsDialog> m_smtpSettings;
    QLineEdit* m_name;
    QLineEdit* m_company;
    QLineEdit* m_eMail;
    QPlainTextEdit* m_address;
    QPlainTextEdit* m_feedback;
    QCheckBox* m_dontAsk;
};

} // namespace dravik::mail
