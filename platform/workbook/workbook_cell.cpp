/*
 * Builds typed spreadsheet cells and converts between serial day numbers and calendar dates. A
 * serial counts days from an epoch set by the date system, with the time of day as its fraction.
 * Both conversions make the same one-day correction for early 1900 dates.
 */
#include "platform/workbook/workbook_cell.h"

#include <cmath>

namespace dravik::workbook {

namespace {

constexpr qint64 kSecondsPerDay = 86400;

QDate epoch(DateSystem system)
{
    return system == DateSystem::From1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
}

} // namespace

Cell Cell::ofNumber(double value)
{
    Cell c;
    c.kind = Kind::Number;
    c.number = value;
    return c;
}

Cell Cell::ofText(const QString& value)
{
    Cell c;
    c.kind = Kind::Text;
    c.text = value;
    return c;
}

Cell Cell::ofDate(const QDateTime& value)
{
    Cell c;
    c.kind = Kind::Date;
    c.dateTime = value;
    c.number = dateTimeToSerial(value);
    return c;
}

Cell Cell::ofBoolean(bool value)
{
    Cell c;
    c.kind = Kind::Boolean;
    c.number = value ? 1.0 : 0.0;
    return c;
}

Cell Cell::ofError(const QString& code)
{
    Cell c;
    c.kind = Kind::Error;
    c.text = code;
    return c;
}

Cell Cell::unreadable()
{
    Cell c;
    c.kind = Kind::Unreadable;
    return c;
}

// Serial 59 becomes day 60, 28 February 1900, and 61 is 1 March; 60 has no real date and gives an
// invalid result, as does day 0 in the 1900 system.
QDateTime serialToDateTime(double serial, DateSystem system)
{
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466.0)
        return {};
    // Rounding the whole serial to seconds before splitting it lets 1.999999 carry into midnight
    // of day 2.
    qint64 seconds = std::llround(serial * double(kSecondsPerDay));
    qint64 days = seconds / kSecondsPerDay;
    // Serials before the phantom 29 February 1900 count from one day later.
    if (system == DateSystem::From1900 && days < 61) {
        if (days == 60 || days == 0)
            return {};
        ++days;
    }
    const QDate date = epoch(system).addDays(days);
    const QTime time = QTime(0, 0).addSecs(int(seconds % kSecondsPerDay));
    return QDateTime(date, time);
}

// An invalid value gives 0. Fractions of a second are dropped.
double dateTimeToSerial(const QDateTime& value, DateSystem system)
{
    if (!value.isValid())
        return 0.0;
    qint64 days = epoch(system).daysTo(value.date());
    // Undoes the shift above: 28 February 1900 is 60 days from the epoch and gets serial 59.
    if (system == DateSystem::From1900 && days < 61)
        --days;
    const double fraction = double(QTime(0, 0).secsTo(value.time())) / double(kSecondsPerDay);
    return double(days) + fraction;
}

} // namespace dravik::workbook
