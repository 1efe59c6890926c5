#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace dravik::workbook {

// One cell of a worksheet as the file typed it. A date cell is a number the file formats as a date;
// it keeps the serial number and the calendar day and time it stands for.
struct Cell {
    enum class Kind {
        Empty,
        Number,
        Text,
        Date,
        Boolean,
        Error,
        Unreadable // the file holds a value here that the reader could not make out
    };

    Kind kind = Kind::Empty;
    double number = 0.0; // Number, Date (the serial), Boolean (0 or 1)
    QString text; // Text, Error (the error's code, e.g. "#N/A")
    QDateTime dateTime; // Date: local time, no zone

    static Cell empty() { return {}; }
    static Cell ofNumber(double value);
    static Cell ofText(const QString& value);
    static Cell ofDate(const QDateTime& value);
    static Cell ofBoolean(bool value);
    static Cell ofError(const QString& code);
    static Cell unreadable();

    bool isEmpty() const { return kind == Kind::Empty; }

    bool operator==(const Cell&) const = default;
};

// The serial day numbers workbooks keep dates in. The 1900 system counts 1 for 1 January 1900 and
// keeps the day 29 February 1900 that never was (serial 60); the 1904 system counts 0 for
// 1 January 1904. Fractions are the time of day.
enum class DateSystem {
    From1900,
    From1904
};

// Invalid for a serial outside the years 1900 to 9999.
QDateTime serialToDateTime(double serial, DateSystem system = DateSystem::From1900);
double dateTimeToSerial(const QDateTime& value, DateSystem system = DateSystem::From1900);

} // namespace dravik::workbook
