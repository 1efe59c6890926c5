#include "core/server/update_lock_clean_up.h"
#include "core/server/update_lock_request.h"

#include "core/prompt.h"
#include "core/server/dispatch_client.h"
#include "core/server/quorvex2_client.h"
#include "core/server/server_call_wait.h"
#include "core/server/server_error.h"
#include "serverapi/wire/link_settings.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/unreadable_answer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace dravik {

namespace {

// How long a save waits for its release before it goes on and leaves the release to its thread.
constexpr std::chrono::milliseconds kReleaseWait{ 2000 };

enum class Kind {
    Release,
    Watch
};

struct Job {
    Kind kind = Kind::Release;
    UpdateLockRequest request; // moved only under the registry's mutex
    QString password;
    MachineUpdateLock machine; // a release's, for its whole span
    // Guarded by the registry's mutex.
    bool stop = false; // the program ends, or a save took the release over: no further call
    bool inCall = false;
    bool done = false;
    com::ComPtr<com::ICallCancel> callCancel; // of the call on its way
    std::thread thread;
};

// The follow of one place's note, for requests other programs of this user leave when they end.
struct Follow {
    UpdateLockPlace place;
    QString password;
    bool stop = false; // guarded by the registry's mutex
    std::thread thread;
};

// A request as its note names it: the program that asked, and when.
struct NotedRequest {
    ProgramIdentity holder;
    qint64 taken = 0;
    friend bool operator==(const NotedRequest&, const NotedRequest&) = default;
};

struct Registry {
    std::mutex mutex;
    std::condition_variable changed;
    std::list<std::shared_ptr<Job>> jobs;
    std::shared_ptr<Follow> follow;
    // Requests of ended programs this program took up: the follow takes each up once, so that one
    // stuck past its limit is not tried for another hour at every look.
    std::vector<NotedRequest> takenUp;
    std::vector<std::chrono::milliseconds> pauses = UpdateLockCleanUp::defaultPauses();
    std::chrono::seconds watchLimit = UpdateLockCleanUp::defaultWatchLimit();
    std::chrono::seconds writeCallSpan = UpdateLockCleanUp::defaultWriteCallSpan();
    QStringList untold; // boxes of releases that gave up, for the application's thread

    // Ends the follow and waits for its thread; first of all, as it may start jobs.
    void stopFollow()
    {
        std::shared_ptr<Follow> ended;
        {
            std::lock_guard lock(mutex);
            ended.swap(follow);
            if (ended)
                ended->stop = true;
        }
        changed.notify_all();
        if (ended && ended->thread.joinable())
            ended->thread.join();
    }

    // Stops the follow and every job, a call on its way included, and waits for their threads; the jobs
    // stay listed.
    void stopEvery()
    {
        stopFollow();
        std::list<std::shared_ptr<Job>> left;
        {
            std::lock_guard lock(mutex);
            for (const auto& job : jobs) {
                job->stop = true;
                if (job->callCancel)
                    job->callCancel->cancel();
            }
            left = jobs;
        }
        changed.notify_all();
        for (const auto& job : left)
            if (job->thread.joinable())
                job->thread.join();
    }

    // The program's last moments: nothing that runs may outlive the module it calls.
    ~Registry() { stopEvery(); }
};

Registry& registry()
{
    static Registry r;
    return r;
}

bool onApplicationThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void showUntold()
{
    QStringList texts;
    {
        std::lock_guard lock(registry().mutex);
        texts.swap(registry().untold);
    }
    for (const QString& text : texts)
        showMessage(text, PromptIcon::Warning);
}

// Has the application's thread show the boxes kept in untold.
void showLater()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &showUntold, Qt::QueuedConnection);
}

// One call on a connection of the job's own, which the end of the program can cut; none once the job
// was stopped.
template <class Fn> void callServer(Job& job, Fn&& fn)
{
    IQuorvex2 client;
    try {
        client.CreateDispatch();
        client.SetPort(job.request.place().port);
        client.SetHost(job.request.place().host);
    } catch (const ComError&) {
        return;
    }
    {
        std::lock_guard lock(registry().mutex);
        if (job.stop)
            return;
        job.callCancel = client.callCancel();
        job.inCall = true;
    }
    try {
        fn(client);
    } catch (const ComError&) {
    }
    {
        std::lock_guard lock(registry().mutex);
        job.callCancel.reset();
        job.inCall = false;
    }
    registry().changed.notify_all();
}

UpdateLockHolder askHolder(Job& job)
{
    const UpdateLockPlace& place = job.request.place();
    UpdateLockHolder holder = UpdateLockHolder::fromStatus(ombrix::kLocalFailure, {}, {}, 0);
    callServer(
        job, [&](IQuorvex2& c) { holder = UpdateLockHolder::ask(c, place.project, place.userId, job.password); });
    return holder;
}

int unlock(Job& job)
{
    const UpdateLockPlace& place = job.request.place();
    int result = ombrix::kLocalFailure;
    callServer(job, [&](IQuorvex2& c) { result = c.UnlockUserUpdate(place.project, place.userId, job.password); });
    return result;
}

// Waits for the pause, or for the job to be stopped; true when it was.
bool pauseOrStop(Job& job, std::chrono::milliseconds pause)
{
    std::unique_lock lock(registry().mutex);
    return registry().changed.wait_for(lock, pause, [&] { return job.stop; });
}

bool stopped(Job& job)
{
    std::lock_guard lock(registry().mutex);
    return job.stop;
}

// Sets flag under the registry's mutex, and wakes whoever waits on it.
void raiseFlag(bool& flag)
{
    {
        std::lock_guard lock(registry().mutex);
        flag = true;
    }
    registry().changed.notify_all();
}

// Reports what happened to the job's request, and gives what it said; a request a save took over
// meanwhile is that save's, and no answer moves it any more: it says taken.
template <class R, class Fn> R report(Job& job, R taken, Fn&& fn)
{
    std::lock_guard lock(registry().mutex);
    return job.request.ended() ? taken : fn(job.request);
}

bool clockPassed(Job& job)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return report(job, false, [now](UpdateLockRequest& r) { return r.onClock(now); });
}

// One attempt to give the noted lock back, sent only while the server names it as noted; the life moves
// by what the server said. The failure's code, or kServerOk once the lock is no longer this request's.
int releaseOnce(Job& job)
{
    const UpdateLockHolder holder = askHolder(job);
    const UpdateLockEvent seen
        = report(job, UpdateLockEvent::NextSave, [&](UpdateLockRequest& r) { return r.onStatus(holder); });
    // Free, or taken since by another machine of this user or another user: theirs.
    if (seen == UpdateLockEvent::NamedElsewhere)
        return ombrix::kServerOk;
    if (seen != UpdateLockEvent::NamedAsNoted)
        return holder.held() || holder.code == ombrix::kServerOk ? ombrix::kUnreadableAnswer : holder.code;
    const int unlocked = unlock(job);
    report(job, UpdateLockEvent::NextSave, [&](UpdateLockRequest& r) { return r.onUnlockAnswer(unlocked); });
    return unlocked;
}

UpdateLockStage stageOf(const Job& job)
{
    std::lock_guard lock(registry().mutex);
    return job.request.stage();
}

void runRelease(const std::shared_ptr<Job>& job, std::vector<std::chrono::milliseconds> pauses)
{
    // Out of attempts, the release says once that the project may stay locked, lets the machine's lock go
    // and goes on as a watch does, each try holding the machine's lock for its span, until the server
    // takes the lock back, a save takes the release over, the program ends or the request is as old as
    // the watch's limit from its start.
    for (std::size_t attempt = 0;; ++attempt) {
        int code = ombrix::kServerOk;
        if (stageOf(*job) == UpdateLockStage::Stuck) {
            MachineUpdateLock::Outcome outcome = MachineUpdateLock::Outcome::Unavailable;
            const MachineUpdateLock machine = MachineUpdateLock::tryTake(job->request.place(), &outcome);
            // A save of this machine holds the project now: its release gives the lock back.
            if (outcome != MachineUpdateLock::Outcome::Busy)
                code = releaseOnce(*job);
        } else {
            code = releaseOnce(*job);
        }
        if (code == ombrix::kServerOk && stageOf(*job) != UpdateLockStage::Stuck)
            break;
        bool spent = false;
        {
            // Said in the same step as the move, so that whoever waits for the releases finds it to show.
            std::lock_guard lock(registry().mutex);
            spent = !job->stop && job->request.onAttemptFailed(attempt);
            if (spent)
                registry().untold.append(UpdateLockCleanUp::stuckText(job->request.place(), code));
        }
        if (spent) {
            registry().changed.notify_all();
            showLater();
            job->machine.release();
        }
        const std::chrono::milliseconds pause
            = pauses.empty() ? std::chrono::milliseconds(1000) : pauses[std::min(attempt, pauses.size() - 1)];
        const UpdateLockStage stage = stageOf(*job);
        if (stage != UpdateLockStage::Releasing && stage != UpdateLockStage::Stuck)
            break;
        // Past its limit, a stuck lock is kept noted for the next save or sign-in here.
        if (clockPassed(*job) || pauseOrStop(*job, pause))
            break;
    }
    job->machine.release();
    raiseFlag(job->done);
}

// One look of a watch, holding the machine's lock for its span; true when the watch is over: the grant
// was seen and given back, or the request is too old to be granted any more.
bool watchOnce(Job& job)
{
    MachineUpdateLock::Outcome outcome = MachineUpdateLock::Outcome::Unavailable;
    const MachineUpdateLock machine = MachineUpdateLock::tryTake(job.request.place(), &outcome);
    // A save of this machine holds the project now, and the server's lock is its own.
    if (outcome == MachineUpdateLock::Outcome::Busy)
        return false;
    const UpdateLockHolder holder = askHolder(job);
    const auto now = std::chrono::steady_clock::now();
    // The late grant may have replaced the lock another PC of this user held for a save that checked its
    // grant before its writes, and the server lets that save's writes through under this grant: it is
    // kept until the longest write call can no longer be on its way.
    const bool giveBack = report(job, false, [&](UpdateLockRequest& r) {
        return r.onStatus(holder) == UpdateLockEvent::NamedAsNoted && r.grantMayGoBack(now);
    });
    if (giveBack) {
        const int unlocked = unlock(job);
        if (report(job, UpdateLockEvent::NextSave, [&](UpdateLockRequest& r) { return r.onUnlockAnswer(unlocked); })
            == UpdateLockEvent::Unlocked)
            return true;
    }
    return clockPassed(job);
}

void runWatch(const std::shared_ptr<Job>& job, std::vector<std::chrono::milliseconds> pauses)
{
    for (std::size_t look = 0; !stopped(*job) && !watchOnce(*job); ++look) {
        const std::chrono::milliseconds pause
            = pauses.empty() ? std::chrono::milliseconds(1000) : pauses[std::min(look, pauses.size() - 1)];
        if (pauseOrStop(*job, pause))
            break;
    }
    raiseFlag(job->done);
}

// Joins the threads of the jobs that ended; under the registry's mutex.
void forgetEnded(std::list<std::shared_ptr<Job>>& jobs)
{
    for (auto it = jobs.begin(); it != jobs.end();) {
        if ((*it)->done) {
            if ((*it)->thread.joinable())
                (*it)->thread.join();
            it = jobs.erase(it);
        } else {
            ++it;
        }
    }
}

std::shared_ptr<Job> startJob(
    Kind kind, const UpdateLockRequest& request, const QString& password, MachineUpdateLock machine)
{
    auto job = std::make_shared<Job>();
    job->kind = kind;
    job->request = request;
    // A release is followed for the watch's limit from its start; a request whose answer was unseen, from
    // when it was asked (or now, for a request noted at a moment still to come: the clock was set back).
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 from = kind == Kind::Release ? now : std::min(request.note().taken, now);
    job->password = password;
    job->machine = std::move(machine);
    std::lock_guard lock(registry().mutex);
    job->request.follow({ registry().pauses.size(), from + registry().watchLimit.count(), registry().writeCallSpan });
    forgetEnded(registry().jobs);
    registry().jobs.push_back(job);
    if (kind == Kind::Release)
        job->thread = std::thread(runRelease, job, registry().pauses);
    else
        job->thread = std::thread(runWatch, job, registry().pauses);
    return job;
}

// One look of a follow: a request another program of this user left in the note when it ended is taken
// up, once, away from the window.
void followOnce(const Follow& follow)
{
    const std::optional<UpdateLockNote> note = UpdateLockNote::read(follow.place);
    // This program's own requests are its saves' and its jobs'.
    if (!note || note->holder == ProgramIdentity::self() || note->holder.runs())
        return;
    {
        std::lock_guard lock(registry().mutex);
        const NotedRequest noted{ note->holder, note->taken };
        if (std::find(registry().takenUp.begin(), registry().takenUp.end(), noted) != registry().takenUp.end())
            return;
    }
    MachineUpdateLock machine;
    const std::optional<UpdateLockRequest> request = UpdateLockCleanUp::leftBehind(follow.place, machine);
    if (!request)
        return;
    // A watch's looks take the machine's lock each for their own span.
    if (request->stage() == UpdateLockStage::Watching)
        startJob(Kind::Watch, *request, follow.password, MachineUpdateLock());
    else
        startJob(Kind::Release, *request, follow.password, std::move(machine));
}

void runFollow(const std::shared_ptr<Follow>& follow)
{
    for (;;) {
        {
            std::unique_lock lock(registry().mutex);
            const std::chrono::milliseconds pause
                = registry().pauses.empty() ? std::chrono::milliseconds(1000) : registry().pauses.back();
            if (registry().changed.wait_for(lock, pause, [&] { return follow->stop; }))
                return;
        }
        followOnce(*follow);
    }
}

} // namespace

std::optional<UpdateLockRequest> UpdateLockCleanUp::leftBehind(const UpdateLockPlace& place, MachineUpdateLock& machine)
{
    const std::optional<UpdateLockNote> note = UpdateLockNote::read(place);
    // A running program's lock is its own to give back, whatever user it serves.
    if (!note || (!(note->holder == ProgramIdentity::self()) && note->holder.runs()))
        return std::nullopt;
    // A program of this user saving now holds the machine's lock, and the server's lock is its own.
    MachineUpdateLock::Outcome outcome = MachineUpdateLock::Outcome::Unavailable;
    MachineUpdateLock taken = MachineUpdateLock::tryTake(place, &outcome);
    if (outcome != MachineUpdateLock::Outcome::Taken)
        return std::nullopt;
    {
        std::lock_guard lock(registry().mutex);
        registry().takenUp.push_back({ note->holder, note->taken });
    }
    // Taken up as this user's start here takes up what an ended program left.
    UpdateLockRequest request(*note);
    if (!request.onSignIn())
        return std::nullopt;
    machine = std::move(taken);
    return request;
}

void UpdateLockCleanUp::followLeftBehind(const UpdateLockPlace& place, const QString& password)
{
    registry().stopFollow();
    auto follow = std::make_shared<Follow>();
    follow->place = place;
    follow->password = password;
    std::lock_guard lock(registry().mutex);
    registry().follow = follow;
    follow->thread = std::thread(runFollow, follow);
}

void UpdateLockCleanUp::stopFollowing()
{
    registry().stopFollow();
}

std::vector<std::chrono::milliseconds> UpdateLockCleanUp::defaultPauses()
{
    using std::chrono::milliseconds;
    // A watch looks again every ten seconds at most, so a lock granted late is given back within moments.
    return { milliseconds(1000), milliseconds(2000), milliseconds(4000), milliseconds(8000), milliseconds(10000),
        milliseconds(10000), milliseconds(10000), milliseconds(10000) };
}

std::chrono::seconds UpdateLockCleanUp::defaultWatchLimit()
{
    // Far longer than any server or link holds a request before it carries it out.
    return std::chrono::hours(1);
}

void UpdateLockCleanUp::setPauses(std::vector<std::chrono::milliseconds> pauses)
{
    std::lock_guard lock(registry().mutex);
    registry().pauses = std::move(pauses);
}

std::chrono::seconds UpdateLockCleanUp::defaultWriteCallSpan()
{
    // The longest one call of a save may take: its connection, then its whole conversation.
    const ombrix::LinkSettings link = ombrix::LinkSettings::load();
    const std::int64_t ms = std::int64_t{ link.connectTimeoutMs } + link.ioTimeoutMs;
    return std::chrono::seconds((ms + 999) / 1000);
}

void UpdateLockCleanUp::setWriteCallSpan(std::chrono::seconds span)
{
    std::lock_guard lock(registry().mutex);
    registry().writeCallSpan = span;
}

void UpdateLockCleanUp::setWatchLimit(std::chrono::seconds limit)
{
    std::lock_guard lock(registry().mutex);
    registry().watchLimit = limit;
}

void UpdateLockCleanUp::takeUp(const UpdateLockRequest& request, const QString& password, MachineUpdateLock machine)
{
    if (request.stage() == UpdateLockStage::Watching) {
        // A watch's looks take the machine's lock each for their own span.
        machine.release();
        startJob(Kind::Watch, request, password, MachineUpdateLock());
        return;
    }
    const std::shared_ptr<Job> job = startJob(Kind::Release, request, password, std::move(machine));
    bool stopWaiting = false;
    const ServerCallCleanup cleanup;
    ServerCallWait::run(
        [&] {
            std::unique_lock lock(registry().mutex);
            registry().changed.wait_for(lock, kReleaseWait, [&] { return stopWaiting || job->done; });
        },
        [&] { raiseFlag(stopWaiting); });
}

bool UpdateLockCleanUp::takeOver(const UpdateLockPlace& place, MachineUpdateLock& machine)
{
    std::shared_ptr<Job> job;
    {
        std::lock_guard lock(registry().mutex);
        for (const auto& j : registry().jobs)
            if (!j->done && j->kind == Kind::Release && j->request.place() == place)
                job = j;
    }
    if (!job)
        return true;
    // Idle between calls, or done; a release that has decided (its life no longer releasing) is let finish.
    const auto releasing = [&job] {
        return job->request.stage() == UpdateLockStage::Releasing || job->request.stage() == UpdateLockStage::Stuck;
    };
    const auto settled = [&] { return job->done || (!job->inCall && releasing()); };
    bool stopWaiting = false;
    bool takenOver = false;
    const auto takeIt = [&] {
        job->stop = true;
        job->request.on(UpdateLockEvent::NextSave);
        machine = std::move(job->machine);
        takenOver = true;
    };
    const auto takeIfSettled = [&] {
        if (settled() && !job->done)
            takeIt();
    };
    {
        std::lock_guard lock(registry().mutex);
        if (settled()) {
            takeIfSettled();
            registry().changed.notify_all();
            return true;
        }
    }
    ServerCallWait::run(
        [&] {
            std::unique_lock lock(registry().mutex);
            registry().changed.wait_for(lock, kReleaseWait, [&] { return stopWaiting || settled(); });
            if (stopWaiting)
                return;
            if (!settled() && releasing() && job->callCancel) {
                // A call that hangs holds no save up beyond the short wait: it is cut, and the save takes the
                // release over. Should it have reached the server all the same, the save's check of its
                // grant before its writes finds the lock gone and takes it again.
                job->callCancel->cancel();
                takeIt();
                return;
            }
            registry().changed.wait(lock, [&] { return stopWaiting || settled(); });
            if (!stopWaiting)
                takeIfSettled();
        },
        [&] { raiseFlag(stopWaiting); });
    registry().changed.notify_all();
    if (onApplicationThread())
        showUntold();
    std::lock_guard lock(registry().mutex);
    return takenOver || job->done;
}

bool UpdateLockCleanUp::waitFor(Which which, std::chrono::milliseconds wait)
{
    bool none = false;
    {
        std::unique_lock lock(registry().mutex);
        none = registry().changed.wait_for(lock, wait, [which] {
            for (const auto& job : registry().jobs)
                // A release that gave up and said so goes on as a watch does.
                if (!job->done
                    && (which == Which::All
                        || (job->kind == Kind::Release && job->request.stage() != UpdateLockStage::Stuck)))
                    return false;
            return true;
        });
        forgetEnded(registry().jobs);
    }
    if (onApplicationThread())
        showUntold();
    return none;
}

void UpdateLockCleanUp::stopAll()
{
    registry().stopEvery();
    std::list<std::shared_ptr<Job>> jobs;
    {
        std::lock_guard lock(registry().mutex);
        jobs.swap(registry().jobs);
    }
    QStringList left;
    for (const auto& job : jobs) {
        // Kept with its stage for the next start, which takes it up; a save's release may have taken
        // the note a watch began with.
        if (job->request.ended() || !job->request.on(UpdateLockEvent::ProgramEnds))
            continue;
        // Said once for each project: a lock this program knows may be held, or a request of its own
        // whose answer never came and may yet be granted. A release that gave up has said so already.
        const QString text = leftLockedText(job->request.place());
        if (job->request.stage() != UpdateLockStage::Stuck && !left.contains(text))
            left.append(text);
    }
    if (onApplicationThread()) {
        showUntold();
        for (const QString& text : left)
            showMessage(text, PromptIcon::Warning);
    }
}

QString UpdateLockCleanUp::stuckText(const UpdateLockPlace& place, int code)
{
    return QStringLiteral("The project '%1' may stay locked for other users: the server '%2' did not take this "
                          "program's update lock back.\n%3\n\nWhile the lock is held, other users can neither "
                          "open nor save the project. This program goes on giving it back every few seconds while "
                          "it runs, for up to an hour; your next save to the project, or "
                          "your next sign-in to it on this PC, gives it back too. The project's administrator can "
                          "release it with Options > Unlock Project.")
        .arg(place.project, place.host, UpdateLockHolder::answerSentence(code));
}

QString UpdateLockCleanUp::leftLockedText(const UpdateLockPlace& place)
{
    return QStringLiteral(
        "The project '%1' stays locked for other users: this program ends before the server '%2' "
        "took its update lock back.\n\nWhile the lock is held, other users can neither open nor "
        "save the project. Another program of yours signed in to the project on this PC gives it back "
        "within seconds, and so does your next sign-in to it here, trying for up to an hour and "
        "saying so should it stay; the project's administrator can release it with "
        "Options > Unlock Project.")
        .arg(place.project, place.host);
}

} // namespace dravik
