#pragma once

#include "core/server/update_lock_note.h"

#include <chrono>

namespace dravik {

// The lock that keeps the programs of one user on this machine apart as the server's update lock keeps
// two users apart: the server lets its holder's calls through, and all of them are its holder. A
// program holds it over the same span as the server's lock (and over the clean-up of a lock it may
// still hold), so two programs of one user never read and write one project's records across each
// other. The system lets it go when the program ends, however it ends.
class MachineUpdateLock {
public:
    enum class Outcome {
        Taken,
        Busy, // another program of this user still held it when the wait ended
        Cancelled, // the user stopped waiting
        Unavailable, // no private folder to keep it in: the save goes on without it
    };

    MachineUpdateLock() = default;
    ~MachineUpdateLock();
    MachineUpdateLock(MachineUpdateLock&& other) noexcept;
    MachineUpdateLock& operator=(MachineUpdateLock&& other) noexcept;
    MachineUpdateLock(const MachineUpdateLock&) = delete;
    MachineUpdateLock& operator=(const MachineUpdateLock&) = delete;

    // Taken at once, or not at all.
    static MachineUpdateLock tryTake(const UpdateLockPlace& place, Outcome* outcome = nullptr);
    // Waits for another program's save to end, with the program's waiting window and its Cancel, for
    // wait at most.
    static MachineUpdateLock take(const UpdateLockPlace& place, std::chrono::milliseconds wait, Outcome& outcome);

    bool held() const { return m_fd >= 0; }
    void release();

private:
    explicit MachineUpdateLock(int fd)
        : m_fd(fd)
    {
    }
    static int open(const UpdateLockPlace& place);

    int m_fd = -1;
};

} // namespace dravik
