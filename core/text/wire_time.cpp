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
    return QStringLiteral("19 Jan 2038");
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
