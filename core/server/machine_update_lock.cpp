#include "core/server/machine_update_lock.h"

#include "core/server/server_call_wait.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace dravik {

namespace {

bool lockNow(int fd)
{
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

} // namespace

MachineUpdateLock::~MachineUpdateLock()
{
    release();
}

MachineUpdateLock::MachineUpdateLock(MachineUpdateLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

MachineUpdateLock& MachineUpdateLock::operator=(MachineUpdateLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void MachineUpdateLock::release()
{
    // Closing the one descriptor that holds it lets it go.
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

int MachineUpdateLock::open(const UpdateLockPlace& place)
{
    const QString path = place.machineLockPath();
    if (path.isEmpty())
        return -1;
    // Never through a link, and private: nobody else can hold it open to keep this user waiting.
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

MachineUpdateLock MachineUpdateLock::tryTake(const UpdateLockPlace& place, Outcome* outcome)
{
    const int fd = open(place);
    Outcome result = Outcome::Unavailable;
    MachineUpdateLock lock;
    if (fd >= 0) {
        if (lockNow(fd)) {
            lock.m_fd = fd;
            result = Outcome::Taken;
        } else {
            ::close(fd);
            result = Outcome::Busy;
        }
    }
    if (outcome)
        *outcome = result;
    return lock;
}

MachineUpdateLock MachineUpdateLock::take(
    const UpdateLockPlace& place, std::chrono::milliseconds wait, Outcome& outcome)
{
    MachineUpdateLock lock = tryTake(place, &outcome);
    if (outcome != Outcome::Busy)
        return lock;
    // The other program's save holds it for moments; the wait is the one every server call makes, so a
    // longer one shows the waiting window and its Cancel.
    std::atomic<bool> stop{ false };
    const auto until = std::chrono::steady_clock::now() + wait;
    const ServerCallWait::Outcome waited = ServerCallWait::run(
        [&] {
            while (!stop.load() && outcome == Outcome::Busy && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                lock = tryTake(place, &outcome);
            }
        },
        [&] { stop.store(true); });
    if (outcome == Outcome::Busy && waited != ServerCallWait::Outcome::Ended)
        outcome = Outcome::Cancelled;
    return lock;
}

} // namespace dravik
