#include "core/model/resource_limit.h"

#include "core/session.h"

namespace dravik {

// The limit is a session setting ("rlimit", read at start-up, changed by the preferences); these
// are the graphs' view of it.
int resourceLimit()
{
    return session().resourceLimit;
}

void setResourceLimit(int limit)
{
    session().resourceLimit = limit;
}

} // namespace dravik
