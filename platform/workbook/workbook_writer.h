#pragma once

#include "platform/workbook/workbook_sheet.h"

#include <QString>

namespace dravik::workbook {

// Writes a one-sheet .xlsx workbook: numbers and booleans as such, texts always as text (one that
// starts with "=" is never a formula), dates as date cells shown mm/dd/yyyy. The workbook is
// written beside the target under a temporary name and renamed over it only when complete, so a
// failed write leaves any earlier file as it was. False with a reason in error.
bool WriteWorkbook(const QString& path, const Sheet& sheet, QString* error = nullptr,
    const QString& sheetName = QStringLiteral("Sheet1"));

} // namespace dravik::workbook
