#pragma once

#include "mail/feedback_links.h"
#include "mail/mail_form_dlg.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace dravik {
class Session;
}

namespace dravik::mail {

struct FeedbackDetails;

// "Tembrel - Feedback form": the user's feedback, mailed to the maker with a summary of the computer.
class CFeedbackDlg : public CMailFormDlg {
    Q_OBJECT
public:
    explicit CFeedbackDlg(const Session& session, FeedbackLinks links = {}, QWidget* parent = nullptr);

    FeedbackDetails details() const;
    void setDetails(const FeedbackDetails& details);

    void accept() override;
    void reject() override;

private:
    const Session& m_session;
    FeedbackLinks m_links;
    QLineEdit* m_name;
    QLineEdit* m_company;
    QLineEdit* m_eMail;
    QPlainTextEdit* m_address;
    QPlainTextEdit* m_feedback;
    QCheckBox* m_dontAsk;
};

} // namespace dravik::mail
