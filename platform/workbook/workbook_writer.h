#pragma once

#include "platform/workbook/workbook_sheet.h"

#include <QString>

#include <functional>

namespace dravik::workbook {

// Writes a one-sheet .xlsx workbook: numbers and booleans as such, texts always as text (one that
// starts with "=" is never a formula), dates as date cells shown mm/dd/yyyy. The workbook is
// written beside the target under a temporary name and renamed over it only when complete, so a
// failed write leaves any earlier file as it was. False with a reason in error.
bool writeWorkbook(const QString& path, const Sheet& sheet, QString* error = nullptr,
    const QString& sheetName = QStringLiteral("Sheet1"));

// Told the rows written so far, after each row and once more when the workbook is complete, before
// it takes the target's place; false stops the write there and leaves the target as it was.
using WriteProgress = std::function<bool(int rowsWritten)>;

// The same, told of its progress; false with error left empty when the progress stopped it. It may
// run on a thread of its own while nothing changes the sheet.
bool writeWorkbook(const QString& path, const Sheet& sheet, const WriteProgress& progress, QString* error,
    const QString& sheetName = QStringLiteral("Sheet1"));

} // namespace dravik::workbook
