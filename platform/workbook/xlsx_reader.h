#pragma once

#include "platform/workbook/read_limits.h"
#include "platform/workbook/workbook_sheet.h"

namespace dravik::workbook {

// The first worksheet of an .xlsx package: its shared and inline strings, numbers, booleans,
// errors, cached formula results, and numbers whose style is a date format as dates (in the
// workbook's 1900 or 1904 system). contents are the file's bytes. Reads in this process, bounded but
// costly for a crafted package: only the reader program calls it (readFirstSheet reads a file there).
// Throws std::bad_alloc when memory runs out.
std::optional<Sheet> readXlsx(const QByteArray& contents, QString* error, const ReadLimits& limits);

// Whether a number format shows a date or a time: one of the built-in date formats, or a format
// text with day, month, year, hour or second letters outside quotes, escapes and brackets.
bool isDateFormat(int numFmtId, const QString& formatCode);

} // namespace dravik::workbook
