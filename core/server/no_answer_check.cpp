#include "core/server/no_answer_check.h"

#include "serverapi/wire/link_settings.h"
#include "serverapi/wire/result_codes.h"

namespace dravik {

NoAnswerCheck::NoAnswerCheck()
    : m_start(std::chrono::steady_clock::now())
{
}

std::int32_t NoAnswerCheck::classify(std::int32_t result, bool cancelled) const
{
    if (cancelled
        && (result == ombrix::kNotReached || result == ombrix::kNoSocket || result == ombrix::kConnectFailed
            || result == ombrix::kReceiveFailed || result == ombrix::kSendFailed))
        return ombrix::kWaitCancelled;
    if (result != ombrix::kReceiveFailed && result != ombrix::kSendFailed)
        return result;
    const auto waited = std::chrono::steady_clock::now() - m_start;
    // Read only after a failure: a save makes a thousand calls, and each would read the registry.
    const auto timeOut = std::chrono::milliseconds(ombrix::LinkSettings::load().ioTimeoutMs);
    return waited >= timeOut ? ombrix::kNoAnswerInTime : result;
}

} // namespace dravik
