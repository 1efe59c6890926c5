#pragma once

#include "platform/workbook/workbook_reader.h"

namespace dravik::workbook {

// The first worksheet of an .xlsx package: its shared and inline strings, numbers, booleans,
// errors, cached formula results, and numbers whose style is a date format as dates (in the
// workbook's 1900 or 1904 system).
std::optional<Sheet> ReadXlsx(const QString& path, QString* error, const ReadLimits& limits);

// Whether a number format shows a date or a time: one of the built-in date formats, or a format
// text with day, month, year, hour or second letters outside quotes, escapes and brackets.
bool IsDateFormat(int numFmtId, const QString& formatCode);

} // namespace dravik::workbook
