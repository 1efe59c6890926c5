#pragma once

#include <chrono>
#include <cstdint>

namespace dravik {

// Tells a server that stopped answering from a link that broke. The module reports both as a failed
// receive (or send), but it ends every conversation at the link's time-out, so only a silent server
// holds a call until that time-out has run out.
class NoAnswerCheck {
public:
    // Notes when the call starts.
    NoAnswerCheck();

    // The module's result, or kNoAnswerInTime when it is a failed receive or send that came once the
    // link's time-out (the one the module reads) had run out, or kWaitCancelled for any failure of the
    // link when the user stopped waiting (cancelled), which ends the call as its time-out would.
    std::int32_t classify(std::int32_t result, bool cancelled = false) const;

private:
    std::chrono::steady_clock::time_point m_start;
};

} // namespace dravik
