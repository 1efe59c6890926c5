#pragma once

#include "platform/workbook/workbook_reader.h"

namespace dravik::workbook {

// The first worksheet of an .xls compound file: numbers, texts, and dates and times as dates.
std::optional<Sheet> ReadXls(const QString& path, QString* error, const ReadLimits& limits);

} // namespace dravik::workbook
