/*
 * Builds the survey form from the question table in survey_mail and turns what was chosen back
 * into a SurveyAnswers. The constructor makes one group of radio buttons per question, with a
 * details box where the table asks for one, and keeps pointers to them by question index.
 * answers() walks the same indexes, so form, answers and mail body agree on which question is
 * which. Sending goes through the base class, which supplies the watch and the finish callback.
 */
#include "mail/survey_dlg.h"

#include "shell/dialog_buttons.h"
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace dravik::mail {

namespace {

// Indexed by question, so the null at index 4 must match the question without details in
// survey_mail's table; the constructor reads a label only when surveyHasDetails() is true.
const char* const kDetailLabels[kSurveyQuestions]
    = { "Specific details about the Usability", "Specific details about Performance",
          "Specific details about the Productivity", "Specific details about the product", nullptr,
          "Specific details about certain operations :", "Specific details about the measurements" };

QPlainTextEdit* detailsBox(QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setTabChangesFocus(true);
    edit->setFixedHeight(48);
    return edit;
}

} // namespace

CSurveyDlg::CSurveyDlg(const Session& session, QWidget* parent)
    : CMailFormDlg(parent)
    , m_session(session)
{
    setWindowTitle(QStringLiteral("Tembrel - Your Opinion"));
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    for (int q = 0; q < kSurveyQuestions; ++q) {
        auto* box = new QGroupBox(surveyQuestionLabel(q), page);
        auto* boxLayout = new QVBoxLayout(box);
        auto* row = new QHBoxLayout;
        m_groups[q] = new QButtonGroup(this);
        const QStringList answers = surveyAnswerTexts(q);
        for (int i = 0; i < answers.size(); ++i) {
            auto* radio = new QRadioButton(answers[i], box);
            // The button's id is its index in the answer texts, which surveyBody() looks up:
            // choosing "Good" in the first question gives 3.
            m_groups[q]->addButton(radio, i);
            row->addWidget(radio);
        }
        row->addStretch();
        boxLayout->addLayout(row);
        if (surveyHasDetails(q)) {
            boxLayout->addWidget(new QLabel(QString::fromLatin1(kDetailLabels[q]), box));
            m_details[q] = detailsBox(box);
            boxLayout->addWidget(m_details[q]);
        }
        pageLayout->addWidget(box);
    }
    pageLayout->addWidget(new QLabel(QStringLiteral("Any other details that you would like to specify :"), page));
    m_other = detailsBox(page);
    pageLayout->addWidget(m_other);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    // The focus goes through to the first answer, not to the frame around the questions.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new DialogButtons(this, { .accept = QStringLiteral("Send") });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(waitNote());
    layout->addWidget(buttons);
    resize(620, 600);
}

SurveyAnswers CSurveyDlg::answers() const
{
    SurveyAnswers a;
    for (int q = 0; q < kSurveyQuestions; ++q) {
        // checkedId() is -1 while no answer is chosen, the value SurveyAnswers uses for none.
        a.choice[q] = m_groups[q]->checkedId();
        if (m_details[q])
            a.details[q] = m_details[q]->toPlainText();
    }
    a.otherDetails = m_other->toPlainText();
    return a;
}

void CSurveyDlg::accept()
{
    if (isSending())
        return;
    // The form isn't closed here; sendSurvey() reports the outcome through finish.
    startSending([this](const MailProgramWatch& watch, std::function<void(bool)> finish) {
        sendSurvey(answers(), m_session, watch, std::move(finish));
    });
}

} // namespace dravik::mail
