#pragma once

#include <QString>

#include <array>
#include <functional>

#include "mail/mapi_mail.h"

namespace dravik {
class Session;
}

namespace dravik::mail {

inline constexpr int kSurveyQuestions = 7;

// The survey's answers: the chosen rating's index per question (-1 none) and the details boxes (the
// fifth question has none).
struct SurveyAnswers {
    std::array<int, kSurveyQuestions> choice{ -1, -1, -1, -1, -1, -1, -1 };
    std::array<QString, kSurveyQuestions> details;
    QString otherDetails;
};

// The question's label as the form shows it, up to its "?", and its answer texts.
QString surveyQuestionLabel(int question);
QStringList surveyAnswerTexts(int question);
bool surveyHasDetails(int question);

QString surveySubject();
// The mail body before the system summary is added.
QString surveyBody(const SurveyAnswers& answers);

// Sends through the desktop mail program and tells the user once it answered; finished gets true when
// the form may close.
void sendSurvey(const SurveyAnswers& answers, const Session& session, const MailProgramWatch& watch,
    std::function<void(bool sent)> finished);

} // namespace dravik::mail
