#include "core/server/server_call_wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <vector>

#include "core/server/server_call_thread.h"
#include "core/server/server_wait_notice.h"

namespace dravik {

namespace {

// State of the thread that owns the application; only that thread waits this way.
bool g_waiting = false;

// The batches held, innermost last, each with the event-loop level it was begun at. A batch holds the
// calls made at its own level only: a modal dialog the command opens runs a loop of its own, and what
// the user presses there is a new request, which a Cancel given earlier in the command must not refuse.
struct BatchScope {
    int level;
    bool stopped;
};
std::vector<BatchScope>& batches()
{
    static std::vector<BatchScope> scopes;
    return scopes;
}

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// Clean-up calls held now: they start whatever batch was stopped.
int g_cleanUps = 0;

// Whether a batch of this level was stopped: its calls do not start.
bool batchStopped(int level)
{
    if (g_cleanUps > 0)
        return false;
    for (const BatchScope& scope : batches())
        if (scope.level == level && scope.stopped)
            return true;
    return false;
}

// The user stopped waiting for a call of this level: the batches of that level stop.
void stopBatches(int level)
{
    for (BatchScope& scope : batches())
        if (scope.level == level)
            scope.stopped = true;
}

bool onApplicationThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

class WaitingFlag {
public:
    WaitingFlag() { g_waiting = true; }
    ~WaitingFlag() { g_waiting = false; }
    WaitingFlag(const WaitingFlag&) = delete;
    WaitingFlag& operator=(const WaitingFlag&) = delete;
};

} // namespace

ServerCallWait::Outcome ServerCallWait::run(const std::function<void()>& call, const std::function<void()>& cancel)
{
    if (!onApplicationThread()) {
        call();
        return Outcome::Ended;
    }
    // A timer or a posted event that fires while a call waits must not open a second conversation,
    // and the rest of a batch the user stopped must not keep the user waiting again.
    const int level = loopLevel();
    if (batchStopped(level))
        return Outcome::Stopped;
    if (g_waiting)
        return Outcome::NotStarted;
    const WaitingFlag waitingNow;

    std::exception_ptr thrown;
    const std::function<void()> guarded = [&] {
        try {
            call();
        } catch (...) {
            thrown = std::current_exception();
        }
    };
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    // Most calls end within the quiet wait, which the thread's own signal ends: only a wait in the
    // event loop needs the loop woken (a write to the loop's wake-up channel that a save of a whole
    // plan would otherwise make at every one of its calls). The flag is set before the loop looks
    // whether the call has finished, and read where the call is marked finished, so a call that ends
    // as the loop begins is either seen finished or wakes it.
    std::atomic<bool> inEventLoop{ false };
    const std::function<void()> wake = [dispatcher, &inEventLoop] {
        if (dispatcher && inEventLoop.load())
            dispatcher->wakeUp();
    };
    const auto started = std::chrono::steady_clock::now();
    ServerCallThread& thread = ServerCallThread::instance();
    thread.start(guarded, wake);

    bool cancelled = false;
    if (!thread.waitFor(kQuietWait)) {
        inEventLoop.store(true);
        ServerWaitNotice* notice = serverWaitNotice();
        bool shown = false;
        // Wakes the wait when the notice is due; the end of the call wakes it through wake.
        QTimer noticeDue;
        noticeDue.setSingleShot(true);
        noticeDue.setTimerType(Qt::PreciseTimer);
        const std::function<void()> stop = [&] {
            if (cancelled)
                return;
            cancelled = true;
            stopBatches(level);
            if (cancel)
                cancel();
        };
        while (!thread.finished()) {
            if (notice && !shown) {
                const auto due = std::chrono::ceil<std::chrono::milliseconds>(
                    kNoticeAfter - (std::chrono::steady_clock::now() - started));
                if (due.count() <= 0) {
                    notice->show(stop);
                    shown = true;
                } else if (!noticeDue.isActive()) {
                    noticeDue.start(due);
                }
            }
            // Until the notice is up, input waits in the queue; once it is, the notice is the one
            // window that takes it (it keeps the others from doing so).
            QCoreApplication::processEvents(
                (shown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) | QEventLoop::WaitForMoreEvents);
        }
        if (shown)
            notice->hide();
    }
    if (thrown)
        std::rethrow_exception(thrown);
    return cancelled ? Outcome::Cancelled : Outcome::Ended;
}

ServerCallBatch::ServerCallBatch()
{
    batches().push_back(BatchScope{ loopLevel(), false });
}

ServerCallBatch::~ServerCallBatch()
{
    batches().pop_back();
}

ServerCallCleanup::ServerCallCleanup()
{
    ++g_cleanUps;
}

ServerCallCleanup::~ServerCallCleanup()
{
    --g_cleanUps;
}

} // namespace dravik
