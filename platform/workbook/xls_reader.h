#pragma once

#include "platform/workbook/workbook_reader.h"

namespace dravik::workbook {

// The first worksheet of an .xls compound file: numbers, texts, booleans, errors, cached formula
// results, and dates and times as dates; a cell that can't be made out is unreadable. Runs the
// library that reads .xls files in this process: only the reader program calls it.
std::optional<Sheet> ReadXls(const QString& path, QString* error, const ReadLimits& limits);

} // namespace dravik::workbook
