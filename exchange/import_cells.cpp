/*
 * Turns a typed workbook cell into text or a date. dayOf answers in three ways, which date
 * translates: a valid day becomes its midnight, an invalid QDate becomes now, and nullopt is
 * passed on as a failure.
 */
#include "exchange/import_cells.h"

#include <QLocale>

namespace dravik {

using workbook::Cell;

namespace {

// Texts this short are no dates, however they read.
constexpr int kLongestNonDate = 5;

std::optional<QDate> dayOf(const Cell& cell)
{
    switch (cell.kind) {
    case Cell::Kind::Date:
        // Must be nullopt: an invalid QDate would be taken for a short cell and give now.
        if (!cell.dateTime.date().isValid())
            return std::nullopt;
        return cell.dateTime.date();
    case Cell::Kind::Number: {
        if (ImportCells::text(cell).size() <= kLongestNonDate)
            return QDate();
        const QDate day = workbook::serialToDateTime(cell.number).date();
        if (!day.isValid())
            return std::nullopt;
        return day;
    }
    // Booleans take the text path too: "TRUE" and "FALSE" have at most five characters and so give
    // now.
    default:
        break;
    }
    const QString text = ImportCells::text(cell).trimmed();
    if (text.size() <= kLongestNonDate)
        return QDate();
    for (const char* format : { "yyyy-MM-dd", "M/d/yyyy" }) {
        const QDate day = QDate::fromString(text, QLatin1String(format));
        if (day.isValid())
            return day;
    }
    return std::nullopt;
}

} // namespace

QString ImportCells::text(const Cell& cell)
{
    switch (cell.kind) {
    case Cell::Kind::Number:
        return QString::number(cell.number, 'g', QLocale::FloatingPointShortest);
    case Cell::Kind::Date:
        return cell.dateTime.date().toString(QStringLiteral("M/d/yyyy"));
    case Cell::Kind::Boolean:
        return cell.number != 0.0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Cell::Kind::Text:
    case Cell::Kind::Error:
        return cell.text;
    case Cell::Kind::Empty:
    // Reads like an empty cell, so callers that must tell them apart test the kind first, as the
    // row reader does.
    case Cell::Kind::Unreadable:
        break;
    }
    return QString();
}

std::optional<QDateTime> ImportCells::date(const Cell& cell, const QDateTime& now)
{
    const std::optional<QDate> day = dayOf(cell);
    if (!day)
        return std::nullopt;
    if (!day->isValid())
        return now;
    return day->startOfDay();
}

} // namespace dravik
