/*
 * Lets a test call each callback-based send like a plain function: outcomeOf receives a lambda
 * that starts the send with a default MailProgramWatch and hands on the finished callback.
 */
#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "mail/feedback_mail.h"
#include "mail/recommend_mail.h"
#include "mail/survey_mail.h"
#include "tests/mail/outcome_of.h"
#include "core/session.h"

namespace mailtest {

// The forms' sends without a form, each with its outcome once it is known (nullopt when it never came).
inline std::optional<dravik::mail::FeedbackOutcome> feedback(const dravik::mail::FeedbackDetails& d,
    std::function<bool()> configure = {}, dravik::mail::FeedbackTransport transport = {})
{
    using dravik::mail::FeedbackOutcome;
    // An argument the caller omits reaches sendFeedback as an empty function or a default
    // transport. The lambda borrows the arguments by reference, so it must not be kept after this
    // call.
    return outcomeOf<FeedbackOutcome>([&](std::function<void(FeedbackOutcome)> finished) {
        dravik::mail::sendFeedback(
            d, dravik::session(), configure, dravik::mail::MailProgramWatch{}, std::move(finished), transport);
    });
}

inline std::optional<bool> survey(const dravik::mail::SurveyAnswers& a)
{
    return outcomeOf<bool>([&](std::function<void(bool)> finished) {
        dravik::mail::sendSurvey(a, dravik::session(), dravik::mail::MailProgramWatch{}, std::move(finished));
    });
}

inline std::optional<bool> recommend(const QString& list, const QString& subject, const QString& message)
{
    return outcomeOf<bool>([&](std::function<void(bool)> finished) {
        dravik::mail::sendRecommendation(list, subject, message, dravik::mail::MailProgramWatch{}, std::move(finished));
    });
}

} // namespace mailtest
