#pragma once

#include "mail/mail_form_dlg.h"

#include <array>

#include "mail/survey_mail.h"

class QButtonGroup;
class QPlainTextEdit;

namespace dravik {
class Session;
}

namespace dravik::mail {

// "Tembrel - Your Opinion": seven questions about the product, mailed to the maker.
class CSurveyDlg : public CMailFormDlg {
    Q_OBJECT
public:
    explicit CSurveyDlg(const Session& session, QWidget* parent = nullptr);

    SurveyAnswers answers() const;
    void accept() override;

private:
    const Session& m_session;
    std::array<QButtonGroup*, kSurveyQuestions> m_groups{};
    std::array<QPlainTextEdit*, kSurveyQuestions> m_details{};
    QPlainTextEdit* m_other;
};

} // namespace dravik::mail
