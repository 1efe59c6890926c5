/*
 * Each show() opens a record that the timed press and hide() fill in with their times.
 */
#include "scripted_wait_notice.h"

#include <QTimer>

namespace testsupport {

ScriptedWaitNotice::ScriptedWaitNotice(bool pressCancel)
    : m_pressCancel(pressCancel)
{
}

void ScriptedWaitNotice::show(const std::function<void()>& cancel)
{
    m_cancel = cancel;
    m_showings.push_back(Showing{ Clock::now(), std::nullopt, std::nullopt, dravik::waitingForText() });
    if (onShow)
        onShow();
    if (!m_pressCancel)
        return;
    // Runs only once control is back in the event loop, after show() has returned.
    QTimer::singleShot(0, &m_timers, [this] {
        // hide() empties m_cancel, so a press still pending does nothing.
        if (!m_cancel)
            return;
        m_showings.back().cancelledAt = Clock::now();
        m_cancel();
    });
}

void ScriptedWaitNotice::hide()
{
    m_cancel = nullptr;
    if (!m_showings.empty())
        m_showings.back().hiddenAt = Clock::now();
}

} // namespace testsupport
