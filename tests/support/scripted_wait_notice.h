#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "core/server/server_wait_notice.h"

namespace testsupport {

// A ServerWaitNotice for tests: records each time it comes up and goes, and presses Cancel once it is
// up, from the event loop as a user's click would arrive (unless told to leave the call waiting).
class ScriptedWaitNotice final : public dravik::ServerWaitNotice {
public:
    using Clock = std::chrono::steady_clock;
    struct Showing {
        Clock::time_point shownAt;
        std::optional<Clock::time_point> cancelledAt;
        std::optional<Clock::time_point> hiddenAt;
        QString text; // what the notice said the program waits for
    };

    explicit ScriptedWaitNotice(bool pressCancel = true);

    void show(const std::function<void()>& cancel) override;
    void hide() override;

    // Runs when the notice comes up, before Cancel is pressed.
    std::function<void()> onShow;

    const std::vector<Showing>& showings() const { return m_showings; }

private:
    bool m_pressCancel;
    std::function<void()> m_cancel;
    std::vector<Showing> m_showings;
    QObject m_timers; // the pending press goes with the notice
};

} // namespace testsupport
