#include "planstore/plan_update_lock.h"

#include "core/server/server_call_wait.h"
#include "planstore/plan_server.h"
#include "serverapi/wire/result_codes.h"

namespace dravik {

PlanUpdateLock::PlanUpdateLock(PlanServer& server)
    : m_server(server)
{
}

PlanUpdateLock::~PlanUpdateLock()
{
    try {
        release();
    } catch (...) {
        // A lock the server could not be told to let go of is released by this user's next start.
    }
}

bool PlanUpdateLock::take(int& result)
{
    result = ombrix::kServerOk;
    if (m_held)
        return true;
    m_held = m_server.LockUserUpdate(result);
    return m_held;
}

bool PlanUpdateLock::stillGranted() const
{
    return m_held && m_server.updateLockStillGranted();
}

void PlanUpdateLock::release()
{
    if (!m_held)
        return;
    m_held = false;
    // After a Cancel the rest of the save's calls do not start; this one must, or the project stays
    // closed to every other user.
    const ServerCallCleanup cleanUp;
    int result = 0;
    m_server.UnlockUserUpdate(result);
}

} // namespace dravik
