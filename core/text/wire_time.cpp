#include "core/text/wire_time.h"

#include <QLocale>
#include <QTimeZone>

#include <limits>

namespace dravik {

QDateTime WireTime::lastTime()
{
    return QDateTime::fromSecsSinceEpoch(std::numeric_limits<std::int32_t>::max(), QTimeZone::utc());
}

QDate WireTime::lastDate()
{
    const QDate day = lastTime().toLocalTime().date();
    return fits(day) ? day : day.addDays(-1);
}

QDate WireTime::firstDate()
{
    const QDate day = QDateTime::fromSecsSinceEpoch(1).date();
    return day.startOfDay().toSecsSinceEpoch() > 0 ? day : day.addDays(1);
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
    return seconds(time).has_value();
}

bool WireTime::fits(const QDate& day)
{
    return day.isValid() && fits(day.startOfDay());
}

QString WireTime::lastDateText()
{
    return dayText(lastDate());
}

QString WireTime::firstDateText()
{
    return dayText(firstDate());
}

QDate WireTime::dayOf(std::int32_t seconds)
{
    return seconds > 0 ? dayOf(QDateTime::fromSecsSinceEpoch(seconds)) : QDate();
}

QDate WireTime::dayOf(const QDateTime& stored)
{
    if (!stored.isValid())
        return QDate();
    // The plan holds its dates at local midnight: those are their own day, without a look-up of the
    // zone's rules, which a save makes for every task.
    if (stored.timeSpec() == Qt::LocalTime && stored.time() == QTime(0, 0))
        return stored.date();
    const QDateTime time = stored.toLocalTime();
    const QDate day = time.date();
    // Days are 23 to 25 hours long where the clocks change, so both midnights are looked up.
    const qint64 sinceMidnight = midnightOf(day).secsTo(time);
    const qint64 untilNext = time.secsTo(midnightOf(day.addDays(1)));
    return sinceMidnight <= untilNext ? day : day.addDays(1);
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
