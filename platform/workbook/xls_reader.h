#pragma once

#include "platform/workbook/read_limits.h"
#include "platform/workbook/workbook_sheet.h"

namespace dravik::workbook {

// The first worksheet of an .xls compound file: numbers, texts, booleans, errors, cached formula
// results, and dates and times as dates; a cell that can't be made out is unreadable. The library
// opens path itself; contents are the file's bytes, read before, for the records it leaves out.
// Runs the library that reads .xls files in this process: only the reader program calls it.
// Throws std::bad_alloc when the library ran out of memory.
std::optional<Sheet> readXls(const QString& path, const QByteArray& contents, QString* error, const ReadLimits& limits);

} // namespace dravik::workbook
