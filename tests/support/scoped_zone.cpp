/*
 * Sets TZ and puts it back, calling tzset after each change so the C library picks it up.
 */
#include "tests/support/scoped_zone.h"

#include <cstdlib>
#include <ctime>

namespace testsupport {

ScopedZone::ScopedZone(const char* zone)
{
    if (const char* tz = std::getenv("TZ"))
        m_saved = tz;
    ::setenv("TZ", zone, 1);
    ::tzset();
}

ScopedZone::~ScopedZone()
{
    if (m_saved)
        ::setenv("TZ", m_saved->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace testsupport
