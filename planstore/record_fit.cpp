#include "planstore/record_fit.h"

#include "core/text/wire_time.h"

#include <QHash>

namespace dravik {

QString RecordFit::text(const QString& text, int width)
{
    const int room = width - 1;
    if (room <= 0)
        return QString();
    if (text.size() <= room)
        return text;
    QString cut = text.left(room);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

std::int32_t RecordFit::time(const QDateTime& time)
{
    if (!time.isValid())
        return 0;
    if (time.timeSpec() != Qt::LocalTime)
        return WireTime::seconds(time).value_or(0);
    // A local time's seconds go through the C library's time-zone rules, which re-read the zone on
    // every call; a plan holds few distinct times (mostly midnights), so a save of ten thousand tasks
    // asks once per time instead of six times per task. Same wall-clock time, same answer.
    static thread_local QHash<qint64, std::int32_t> known;
    const qint64 key = time.date().toJulianDay() * 86400000LL + time.time().msecsSinceStartOfDay();
    if (const auto it = known.constFind(key); it != known.cend())
        return *it;
    if (known.size() >= 65536)
        known.clear();
    const std::int32_t seconds = WireTime::seconds(time).value_or(0);
    known.insert(key, seconds);
    return seconds;
}

std::int32_t RecordFit::day(const QDateTime& date)
{
    if (!date.isValid())
        return 0;
    const QDate day = WireTime::dayOf(date);
    // Without a midnight of the plan's own (a new plan), a date goes at the writer's, out of the band
    // where readers could take it for another day.
    return WireTime::secondsOf(day).value_or(0);
}

} // namespace dravik
