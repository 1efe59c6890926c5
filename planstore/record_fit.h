#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace dravik {

// How a task's values fit the fixed fields of its server record.
class RecordFit {
public:
    // A text cut to what a NUL-terminated field of width bytes can hold: one character per byte on
    // the wire, so at most width - 1 characters, never half of a surrogate pair.
    static QString text(const QString& text, int width);
    // Seconds since 1970 as the record keeps them; 0 for an unset time, and for a time no record can
    // carry (never its seconds wrapped round), which a save refuses before it packs anything.
    static std::int32_t time(const QDateTime& time);
    // A planned date as the plan stores its dates: its day at the plan's midnight; 0 for an unset date
    // and for a day no record can carry.
    static std::int32_t day(const QDateTime& date);
};

} // namespace dravik
