#include "core/server/update_lock_clean_up.h"

#include "core/prompt.h"
#include "core/server/dispatch_client.h"
#include "core/server/quorvex2_client.h"
#include "core/server/server_call_wait.h"
#include "core/server/server_error.h"
#include "serverapi/wire/result_codes.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace dravik {

namespace {

struct Job {
    UpdateLockPlace place;
    QString password;
    MachineUpdateLock machine;
    // Guarded by the registry's mutex.
    bool stop = false; // the program ends, or a save took the clean-up over: no further call
    bool inCall = false;
    bool finishing = false; // it has decided and is putting its note and locks in order
    bool done = false;
    com::ComPtr<com::ICallCancel> callCancel; // of the call on its way
    std::thread thread;
};

struct Registry {
    std::mutex mutex;
    std::condition_variable changed;
    std::list<std::shared_ptr<Job>> jobs;
    std::vector<std::chrono::milliseconds> pauses = UpdateLockCleanUp::defaultPauses();
    QStringList untold; // boxes of clean-ups that gave up, for the application's thread

    ~Registry()
    {
        // The program's last moments: nothing that runs may outlive the module it calls.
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

// One call of the clean-up on its own connection, which the end of the program can cut; false when
// the clean-up was stopped before it.
template <class Fn> bool callServer(Job& job, Fn&& fn)
{
    IQuorvex2 client;
    try {
        client.CreateDispatch();
        client.SetPort(job.place.port);
        client.SetHost(job.place.host);
    } catch (const ComError&) {
        return true;
    }
    {
        std::lock_guard lock(registry().mutex);
        if (job.stop)
            return false;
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
    return true;
}

// Whether the user of the place holds the lock, as the server tells; nullopt when it did not answer.
std::optional<bool> heldByUser(Job& job, int& code)
{
    QString holder;
    QString machine;
    int since = 0;
    code = ombrix::kLocalFailure;
    if (!callServer(job, [&](IQuorvex2& c) {
            code = c.GetLockStatus(job.place.project, job.place.userId, job.password, &holder, &machine, &since);
        }))
        return std::nullopt;
    if (code == ombrix::kProjectNotLocked)
        return false;
    if (code != ombrix::kServerOk)
        return std::nullopt;
    return holder.trimmed().compare(job.place.userId, Qt::CaseInsensitive) == 0;
}

void run(const std::shared_ptr<Job>& job, std::vector<std::chrono::milliseconds> pauses)
{
    bool freeBefore = false;
    bool released = false;
    int code = ombrix::kLocalFailure;
    for (std::size_t attempt = 0;; ++attempt) {
        const std::optional<bool> held = heldByUser(*job, code);
        if (held && !*held) {
            if (freeBefore) {
                released = true;
                break;
            }
            freeBefore = true;
        } else {
            freeBefore = false;
            if (held) {
                int unlocked = ombrix::kLocalFailure;
                callServer(*job, [&](IQuorvex2& c) {
                    unlocked = c.UnlockUserUpdate(job->place.project, job->place.userId, job->password);
                });
                if (unlocked != ombrix::kServerOk)
                    code = unlocked;
            }
        }
        if (attempt >= pauses.size())
            break;
        std::unique_lock lock(registry().mutex);
        if (registry().changed.wait_for(lock, pauses[attempt], [&] { return job->stop; }))
            break;
    }

    bool stopped = false;
    {
        std::lock_guard lock(registry().mutex);
        stopped = job->stop;
        job->finishing = true;
    }
    // A save that took over wrote the note anew; one the program's end stopped keeps it for the next start.
    if (released && !stopped)
        UpdateLockNote::remove(job->place);
    job->machine.release();
    const bool tell = !released && !stopped;
    {
        std::lock_guard lock(registry().mutex);
        if (tell)
            registry().untold.append(UpdateLockCleanUp::stuckText(job->place, code));
        job->done = true;
    }
    registry().changed.notify_all();
    if (tell) {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &showUntold, Qt::QueuedConnection);
    }
}

// Joins the threads of the clean-ups that ended; under the registry's mutex.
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

} // namespace

std::vector<std::chrono::milliseconds> UpdateLockCleanUp::defaultPauses()
{
    using std::chrono::milliseconds;
    return { milliseconds(1000), milliseconds(2000), milliseconds(4000), milliseconds(8000), milliseconds(15000),
        milliseconds(30000) };
}

void UpdateLockCleanUp::setPauses(std::vector<std::chrono::milliseconds> pauses)
{
    std::lock_guard lock(registry().mutex);
    registry().pauses = std::move(pauses);
}

void UpdateLockCleanUp::start(const UpdateLockPlace& place, const QString& password, MachineUpdateLock machine)
{
    auto job = std::make_shared<Job>();
    job->place = place;
    job->password = password;
    job->machine = std::move(machine);
    std::lock_guard lock(registry().mutex);
    forgetEnded(registry().jobs);
    registry().jobs.push_back(job);
    job->thread = std::thread(run, job, registry().pauses);
}

UpdateLockCleanUp::TakeOver UpdateLockCleanUp::takeOver(const UpdateLockPlace& place, MachineUpdateLock& machine)
{
    std::shared_ptr<Job> job;
    {
        std::lock_guard lock(registry().mutex);
        for (const auto& j : registry().jobs)
            if (!j->done && j->place == place)
                job = j;
    }
    if (!job)
        return TakeOver::NoneRan;
    // Idle: between calls, or done; a clean-up that has decided is let finish.
    const auto settled = [&job] { return job->done || (!job->inCall && !job->finishing); };
    bool stopWaiting = false;
    bool takenOver = false;
    const auto takeIfSettled = [&] {
        if (!settled() || job->done)
            return;
        job->stop = true;
        machine = std::move(job->machine);
        takenOver = true;
    };
    {
        std::lock_guard lock(registry().mutex);
        if (settled()) {
            takeIfSettled();
            registry().changed.notify_all();
            return takenOver ? TakeOver::TakenOver : TakeOver::NoneRan;
        }
    }
    ServerCallWait::run(
        [&] {
            std::unique_lock lock(registry().mutex);
            registry().changed.wait(lock, [&] { return stopWaiting || settled(); });
            if (!stopWaiting)
                takeIfSettled();
        },
        [&] {
            {
                std::lock_guard lock(registry().mutex);
                stopWaiting = true;
            }
            registry().changed.notify_all();
        });
    registry().changed.notify_all();
    if (onApplicationThread())
        showUntold();
    std::lock_guard lock(registry().mutex);
    if (takenOver)
        return TakeOver::TakenOver;
    return job->done ? TakeOver::NoneRan : TakeOver::Cancelled;
}

bool UpdateLockCleanUp::waitForAll(std::chrono::milliseconds wait)
{
    bool none = false;
    {
        std::unique_lock lock(registry().mutex);
        none = registry().changed.wait_for(lock, wait, [] {
            for (const auto& job : registry().jobs)
                if (!job->done)
                    return false;
            return true;
        });
        if (none)
            forgetEnded(registry().jobs);
    }
    if (onApplicationThread())
        showUntold();
    return none;
}

void UpdateLockCleanUp::stopAll()
{
    std::list<std::shared_ptr<Job>> jobs;
    {
        std::lock_guard lock(registry().mutex);
        for (const auto& job : registry().jobs) {
            job->stop = true;
            if (job->callCancel)
                job->callCancel->cancel();
        }
        jobs.swap(registry().jobs);
    }
    registry().changed.notify_all();
    for (const auto& job : jobs)
        if (job->thread.joinable())
            job->thread.join();
}

QString UpdateLockCleanUp::stuckText(const UpdateLockPlace& place, int code)
{
    return QStringLiteral("The project '%1' may stay locked for other users: this program could not give its update "
                          "lock back to the server '%2'.\n%3\n\nWhile the lock is held, other users can neither "
                          "open nor save the project. It is released when you save to the project again, or sign "
                          "in to it again on this PC, or by the project's administrator with Options > Unlock "
                          "Project.")
        .arg(place.project, place.host, CServerError::message(code));
}

} // namespace dravik
