/*
 * Holds the survey's questions and turns a filled-in SurveyAnswers into a plain text mail. The
 * form takes its labels, answer texts and details flags from the same table that surveyBody()
 * prints, so an index means the same question or answer in both. sendSurvey() adds the system
 * summary to that body, hands the mail to the desktop mail program, and passes the outcome to the
 * user and then to the caller's callback.
 */
#include "mail/survey_mail.h"

#include <QStringList>

#include "core/prompt.h"
#include "mail/mapi_mail.h"
#include "mail/system_summary.h"
#include "shell/maker_contact.h"

namespace dravik::mail {

namespace {

// The text ends in the mail's lead-in for the chosen answer; a question with fewer than six
// answers leaves the rest null.
struct Question {
    const char* text;
    std::array<const char*, 6> answers;
    bool details;
};

// The order is the index used by SurveyAnswers and the form's detail labels, so a question moved
// here has to move there too.
const Question kQuestions[kSurveyQuestions] = {
    { "How would you rate the usability of the product?\n\tChoosen Level - ",
        { "Very Poor", "Poor", "Average", "Good", "Very Good", "Excellent" }, true },
    { "How would you rate the performance of the product?\n\tChoosen Level - ",
        { "Very Bad", "Bad", "Average", "Good", "Very Good", "Excellent" }, true },
    { "How much has this product increased the productivity?\n\tChoosen Level - ",
        { "Very Less", "Less", "No Change", "Not Much", "High", "Very High" }, true },
    { "What is your overall rating of this product?\n\tChoosen Level - ",
        { "Very Bad", "Bad", "Average", "Good", "Very Good", "Excellent" }, true },
    { "Would you recommend this product for others?\n\tChoosen Answer - ", { "Yes", "No" }, false },
    { "Did you find it easy to perform the operations that you intended to with this product?\n\tChoosen Answer - ",
        { "Yes", "No" }, true },
    { "How helpful was the product in gathering the measurements that you needed?\n\tChoosen Level - ",
        { "Very Bad", "Bad", "Average", "Good", "Very Good", "Excellent" }, true },
};

QString rule()
{
    return QStringLiteral("\n") + QString(67, QLatin1Char('-')) + QStringLiteral("\n");
}

} // namespace

// Cuts after the "?", so the line break and "Choosen Level - " that follow it in the table stay
// out of the form. A text without "?" would give an empty label, as indexOf's -1 plus 1 is 0.
QString surveyQuestionLabel(int question)
{
    const QString text = QString::fromLatin1(kQuestions[question].text);
    return text.left(text.indexOf(QLatin1Char('?')) + 1);
}

QStringList surveyAnswerTexts(int question)
{
    QStringList list;
    for (const char* a : kQuestions[question].answers)
        if (a)
            list << QString::fromLatin1(a);
    return list;
}

bool surveyHasDetails(int question)
{
    return kQuestions[question].details;
}

QString surveySubject()
{
    return QStringLiteral("Quorvex - Tembrel Nolvas Edition Survey Mail");
}

QString surveyBody(const SurveyAnswers& a)
{
    QString body = QStringLiteral("Survey form from Quorvex Tembrel 3.0\n\n") + QString(67, QLatin1Char('-'))
        + QStringLiteral("\n");
    for (int q = 0; q < kSurveyQuestions; ++q) {
        body += QString::fromLatin1(kQuestions[q].text);
        const QStringList answers = surveyAnswerTexts(q);
        const int choice = a.choice[q];
        // An index outside the question's own list counts as no answer: for a Yes/No question 0
        // and 1 are taken, -1 and 2 are not.
        body += choice >= 0 && choice < answers.size() ? answers[choice] : QStringLiteral("None Selected");
        if (kQuestions[q].details)
            body += QStringLiteral("\n\tSpecific Details :-\n\t")
                + (a.details[q].isEmpty() ? QStringLiteral("None") : a.details[q]);
        body += rule();
    }
    body += QStringLiteral("\nOther Information :-")
        + (a.otherDetails.isEmpty() ? QStringLiteral("None") : a.otherDetails);
    body += rule();
    // This heading comes last because sendSurvey() appends the system summary straight after it.
    body += QStringLiteral("Collected System Information - \n") + QStringLiteral("\n") + QString(67, QLatin1Char('-'));
    return body;
}

void sendSurvey(const SurveyAnswers& answers, const Session& session, const MailProgramWatch& watch,
    std::function<void(bool sent)> finished)
{
    QString body = surveyBody(answers);
    AppendSystemSummary(body, session);
    sendMapiMailWatched(
        watch, surveySubject(), body, { MakerContact::load().eMail }, [finished = std::move(finished)](int result) {
            if (result == kMapiHandedOver) {
                showMessage(QStringLiteral("The Survey mail has been sent"), PromptIcon::Information);
                finished(true);
                return;
            }
            showMessage(QStringLiteral("The survey could not be sent...Try Configuring your MAPI client"),
                PromptIcon::Information);
            finished(false);
        });
}

} // namespace dravik::mail
