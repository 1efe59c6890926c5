#pragma once

#include "platform/workbook/workbook_cell.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace dravik {

// How the import turns a typed cell into what its field rules read.
class ImportCells {
public:
    // The text of a cell: numbers in their shortest form ("5", "0.5"), dates as M/d/yyyy,
    // booleans TRUE or FALSE, errors by their code; empty for an empty cell.
    static QString text(const workbook::Cell& cell);

    // The date a cell gives a date field: local midnight of its day, whatever the year; whether a
    // record can carry it is the import's to decide. A date cell is its day; a number whose text is
    // longer than five characters is a day's serial; a text longer than five characters must read
    // yyyy-MM-dd or M/d/yyyy. Anything short (an empty cell too) gives now. A long text that is no
    // date, or a serial that names no day, gives nullopt: the import stops there.
    static std::optional<QDateTime> date(const workbook::Cell& cell, const QDateTime& now);
};

} // namespace dravik
