/*
 * Checks that dravik::loadLocalZoneOnce leaves local time as the process already saw it, gives an
 * unset TZ a value and keeps one that was set. Each case sets TZ through EnvGuard, takes a
 * snapshot of local time, makes the call, then compares TZ and a second snapshot.
 */
#include <gtest/gtest.h>

#include "platform/time/local_zone.h"
#include "env_guard.h"

#include <QByteArray>
#include <QTimeZone>

#include <array>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// What the process takes for local time: the C library's offsets over a year (both sides of any
// summer time), and the zone Qt names.
struct LocalTimeSeen {
    std::array<long, 4> offsets{};
    QByteArray qtZone;
    bool operator==(const LocalTimeSeen&) const = default;
};

// Calls tzset first because localtime_r need not look at TZ again, and the snapshot could
// otherwise show the previous case's zone.
LocalTimeSeen localTimeSeen()
{
    ::tzset();
    LocalTimeSeen seen;
    // In Berlin these give 3600, 7200, 7200 and 3600 seconds, so a zone that lost its summer time
    // would differ.
    const std::array<time_t, 4> instants{ 1767225600, 1776000000, 1784000000, 1796000000 };
    for (size_t i = 0; i < instants.size(); ++i) {
        std::tm parts{};
        localtime_r(&instants[i], &parts);
        seen.offsets[i] = parts.tm_gmtoff;
    }
    seen.qtZone = QTimeZone::systemTimeZoneId();
    return seen;
}

std::optional<std::string> currentTz()
{
    // Keeps an unset TZ (nullopt) apart from an empty one, which must stay empty.
    if (const char* tz = std::getenv("TZ"))
        return std::string(tz);
    return std::nullopt;
}

} // namespace

TEST(LocalZone, EveryLocalTimeStaysWhatItWasAndAZoneTheUserSetIsKept)
{
    struct Case {
        const char* tz; // nullptr: unset
        std::optional<std::string> tzAfter;
    };
    const Case cases[] = {
        { nullptr, std::string(":/etc/localtime") },
        { "Europe/Berlin", std::string("Europe/Berlin") },
        { "America/New_York", std::string("America/New_York") },
        { "", std::string("") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz ? c.tz : "(unset)");
        const EnvGuard guard("TZ", c.tz);
        const LocalTimeSeen before = localTimeSeen();
        dravik::loadLocalZoneOnce();
        EXPECT_EQ(currentTz(), c.tzAfter);
        EXPECT_EQ(localTimeSeen(), before);
    }
}
