#include "scripted_wait_notice.h"

#include <QTimer>

namespace testsupport {

ScriptedWaitNotice::ScriptedWaitNotice(bool pressCancel)
    : pressCancel_(pressCancel)
{
}

void ScriptedWaitNotice::show(const std::function<void()>& cancel)
{
    cancel_ = cancel;
    showings_.push_back(Showing{ Clock::now(), std::nullopt, std::nullopt });
    if (onShow)
        onShow();
    if (!pressCancel_)
        return;
    QTimer::singleShot(0, &timers_, [this] {
        if (!cancel_)
            return;
        showings_.back().cancelledAt = Clock::now();
        cancel_();
    });
}

void ScriptedWaitNotice::hide()
{
    cancel_ = nullptr;
    if (!showings_.empty())
        showings_.back().hiddenAt = Clock::now();
}

} // namespace testsupport
