#pragma once

namespace dravik {

class PlanServer;

// The project's update lock as a save holds it: taken before a read the save may write from, let go
// before the save asks the user anything and after its last write, and let go on every other way out
// of the save too (a failure, a Cancel of the waiting window, an exception).
class PlanUpdateLock {
public:
    explicit PlanUpdateLock(PlanServer& server);
    ~PlanUpdateLock();
    PlanUpdateLock(const PlanUpdateLock&) = delete;
    PlanUpdateLock& operator=(const PlanUpdateLock&) = delete;

    // False when the server refused it; result holds the server's code (kProjectLocked: another user
    // holds the project). Taking it while held changes nothing.
    bool take(int& result);
    void release();
    bool held() const { return m_held; }
    // Whether the server still names this save's grant; asked right before the save writes.
    bool stillGranted() const;

private:
    PlanServer& m_server;
    bool m_held = false;
};

} // namespace dravik
