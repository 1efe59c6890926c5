/*
 * Holds one process-wide integer, 2 until a caller stores another value.
 */
#include "core/resource_limit.h"

namespace dravik {

namespace {
int g_nResourceLimit = 2;
}

int resourceLimit()
{
    return g_nResourceLimit;
}

void setResourceLimit(int limit)
{
    g_nResourceLimit = limit;
}

} // namespace dravik
