#include "platform/time/local_zone.h"

#include <cstdlib>
#include <ctime>

namespace dravik {

void loadLocalZoneOnce()
{
    // ":/etc/localtime" is the library's own default spelled out, so every local time stays what it
    // was; Qt reads this value as "no zone named" and finds the system zone as before.
    if (std::getenv("TZ") == nullptr)
        ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
}

} // namespace dravik
