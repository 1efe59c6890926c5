#include "core/text/wire_time.h"

#include <QHash>
#include <QLocale>
#include <QTimeZone>

#include <atomic>
#include <cstdlib>
#include <limits>

namespace dravik {

namespace {

constexpr qint64 kDay = 86400;
constexpr int kHour = 3600;
constexpr int kQuarterHour = 900;
// The zones people keep run from twelve hours west of UTC to fourteen east.
constexpr int kWestmost = -12 * kHour;
constexpr int kEastmost = 14 * kHour;
// A writer's midnight within this of the plan's or the reader's is theirs: summer time moves a zone's
// midnight by an hour, two at most.
constexpr int kNear = 2 * kHour;
constexpr qint64 kEpochDay = 2440588; // 1 January 1970
constexpr int kNoMidnight = std::numeric_limits<int>::min();

std::atomic<int> g_planMidnight{ kNoMidnight };

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

QDate utcDayOf(qint64 seconds)
{
    return QDate::fromJulianDay(kEpochDay + floorDiv(seconds, kDay));
}

int localOffsetAt(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).offsetFromUtc();
}

// The offset east of UTC whose midnight the time is, modulo a day: from 0 to a day less a second.
int offsetModuloDay(qint64 seconds)
{
    return int(((-seconds) % kDay + kDay) % kDay);
}

// Whose midnight the time is: the one offset in UTC-12..+14 it tells. At the extremes, where it tells two
// a day apart, the one near the plan's midnight, else the side where people live: UTC-10 (Hawaii,
// Tahiti) rather than UTC+14, and UTC+12..+13:45 (New Zealand, Fiji, Tonga, Samoa) rather than
// UTC-12..-11. Nothing of the reader's enters: every reader of a plan reads the same offset.
int writerOffset(int offset, std::optional<int> plan)
{
    const int east = offset;
    const int west = offset - int(kDay);
    if (west < kWestmost)
        return east;
    if (east > kEastmost)
        return west;
    if (plan) {
        if (std::abs(east - *plan) <= kNear)
            return east;
        if (std::abs(west - *plan) <= kNear)
            return west;
    }
    return east == kEastmost ? west : east;
}

bool onWeekend(const QDate& day)
{
    return day.dayOfWeek() >= Qt::Saturday;
}

// The offset counted most often; of equal counts, the westmost.
int mostCommon(const QHash<int, qsizetype>& counts)
{
    int most = 0;
    qsizetype mostCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > mostCount || (it.value() == mostCount && it.key() < most)) {
            most = it.key();
            mostCount = it.value();
        }
    return most;
}

} // namespace

QDateTime WireTime::lastTime()
{
    return QDateTime::fromSecsSinceEpoch(std::numeric_limits<std::int32_t>::max(), QTimeZone::utc());
}

QDate WireTime::lastDate()
{
    // The last day lies within a day of the last second's own, whichever midnight the plan keeps.
    QDate day = lastTime().date().addDays(1);
    while (!fits(day))
        day = day.addDays(-1);
    return day;
}

QDate WireTime::firstDate()
{
    QDate day = QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc()).date().addDays(-1);
    while (secondsOf(day).value_or(0) <= 0)
        day = day.addDays(1);
    return day;
}

std::optional<std::int32_t> WireTime::seconds(const QDateTime& time)
{
    if (!time.isValid())
        return 0;
    const qint64 s = time.toSecsSinceEpoch();
    if (s < 0 || s > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(s);
}

bool WireTime::fits(const QDateTime& time)
{
    // A day more than a day away from either end fits in every time zone: no time-zone look-up, which
    // a check over every task of a large plan would otherwise make six times per task.
    const QDate day = time.date();
    if (time.isValid() && day > QDate(1970, 1, 2) && day < QDate(2038, 1, 18))
        return true;
    // A date the plan holds is stored on the plan's midnight, not at its own seconds.
    if (planMidnight() && time.timeSpec() == Qt::LocalTime && time.time() == QTime(0, 0))
        return fits(day);
    return seconds(time).has_value();
}

bool WireTime::fits(const QDate& day)
{
    if (day > QDate(1970, 1, 2) && day < QDate(2038, 1, 18))
        return true;
    return day.isValid() && secondsOf(day).has_value();
}

QString WireTime::lastDateText()
{
    return dayText(lastDate());
}

QString WireTime::firstDateText()
{
    return dayText(firstDate());
}

QDate WireTime::dayOf(std::int32_t seconds, std::optional<int> planMidnight)
{
    if (seconds <= 0)
        return QDate();
    const int offset = offsetModuloDay(seconds);
    if (offset % kQuarterHour != 0)
        return utcDayOf(qint64(seconds) + (planMidnight ? *planMidnight : localOffsetAt(seconds)));
    return utcDayOf(qint64(seconds) + writerOffset(offset, planMidnight));
}

std::optional<std::int32_t> WireTime::secondsOf(const QDate& day, std::optional<int> planMidnight)
{
    if (!day.isValid())
        return 0;
    const qint64 utcMidnight = (day.toJulianDay() - kEpochDay) * kDay;
    qint64 s = planMidnight ? utcMidnight - *planMidnight : day.startOfDay().toSecsSinceEpoch();
    if (!planMidnight)
        s = utcMidnight - writtenMidnight(int(utcMidnight - s));
    if (s < 0 || s > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(s);
}

int WireTime::writtenMidnight(int offset)
{
    // A day written at the midnight of UTC+11:45 has already begun from UTC+12 to UTC+14, so a client
    // there that reads the day a time falls on still reads it; west of UTC-10 no instant of the writer's
    // own day tells one side, and UTC-9:45 is the nearest offset that does.
    if (offset >= 12 * kHour && offset <= kEastmost)
        return 12 * kHour - kQuarterHour;
    if (offset <= -10 * kHour && offset >= kWestmost)
        return -10 * kHour + kQuarterHour;
    return offset;
}

std::optional<int> WireTime::learnedMidnight(const QList<std::int32_t>& stored)
{
    // Offsets one time alone tells count first; the extremes' shared ones only in a plan of none else.
    // There the plan's own dates choose the side: the reading that puts fewer of them on a Saturday or
    // Sunday, for a plan is laid out on working days and the other reading moves each a day; on a tie,
    // the side where people live. The rest are read beside the most common, so that summer and winter
    // keep to one side.
    QHash<int, qsizetype> told;
    QHash<int, qsizetype> shared;
    qsizetype eastWeekends = 0;
    qsizetype westWeekends = 0;
    for (const std::int32_t seconds : stored) {
        if (seconds <= 0)
            continue;
        const int offset = offsetModuloDay(seconds);
        if (offset % kQuarterHour != 0)
            continue;
        if (offset > kEastmost || offset - kDay < kWestmost) {
            ++told[offset > kEastmost ? offset - int(kDay) : offset];
        } else {
            ++shared[offset];
            const QDate east = utcDayOf(qint64(seconds) + offset);
            eastWeekends += onWeekend(east);
            westWeekends += onWeekend(east.addDays(-1));
        }
    }
    if (told.isEmpty() && !shared.isEmpty()) {
        const int common = mostCommon(shared);
        const int side = eastWeekends < westWeekends ? common
            : westWeekends < eastWeekends            ? common - int(kDay)
                                                     : writerOffset(common, std::nullopt);
        for (auto it = shared.cbegin(); it != shared.cend(); ++it)
            told[writerOffset(it.key(), side)] += it.value();
    }
    if (told.isEmpty())
        return std::nullopt;
    const int most = mostCommon(told);
    return told.contains(most - kHour) ? most - kHour : most;
}

std::optional<int> WireTime::planMidnight()
{
    const int offset = g_planMidnight.load(std::memory_order_relaxed);
    return offset == kNoMidnight ? std::nullopt : std::optional<int>(offset);
}

void WireTime::setPlanMidnight(std::optional<int> offset)
{
    g_planMidnight.store(offset.value_or(kNoMidnight), std::memory_order_relaxed);
}

QDateTime WireTime::instantOf(std::int32_t seconds)
{
    return seconds == 0 ? QDateTime() : QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
}

QDate WireTime::dayOf(std::int32_t seconds)
{
    return dayOf(seconds, planMidnight());
}

QDate WireTime::dayOf(const QDateTime& stored)
{
    if (!stored.isValid())
        return QDate();
    // The plan holds its dates at local midnight: those are their own day, without a look-up of the
    // zone's rules, which a save makes for every task.
    if (stored.timeSpec() == Qt::LocalTime && stored.time() == QTime(0, 0))
        return stored.date();
    const qint64 s = stored.toSecsSinceEpoch();
    if (s <= 0 || s > std::numeric_limits<std::int32_t>::max())
        return stored.toLocalTime().date();
    return dayOf(static_cast<std::int32_t>(s));
}

std::optional<std::int32_t> WireTime::secondsOf(const QDate& day)
{
    return secondsOf(day, planMidnight());
}

QDateTime WireTime::midnightOf(const QDate& day)
{
    return day.isValid() ? day.startOfDay() : QDateTime();
}

QString WireTime::dayText(const QDate& day)
{
    return QLocale::c().toString(day, QStringLiteral("d MMM yyyy"));
}

QString WireTime::dateText(const QDateTime& time)
{
    // English names whatever the locale, as every other date the program shows.
    return QLocale::c().toString(time.date(), QStringLiteral("ddd dd MMM yyyy"));
}

} // namespace dravik
