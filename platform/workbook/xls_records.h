#pragma once

#include "platform/workbook/read_limits.h"
#include "platform/workbook/workbook_sheet.h"

#include <QByteArray>

namespace dravik::workbook {

// The cells of an .xls file's first worksheet that the library reading the rest leaves out: the
// cached results of formulas (numbers, dates, texts, booleans, errors) and true, false and error
// constants, read from the workbook stream's own records. A formula whose result can't be made
// out is an unreadable cell. Only BIFF8 workbooks that are not encrypted are read; anything else,
// and any damage to the compound file, gives no cells. Every read is bounded by the file.
void readXlsFormulaCells(const QByteArray& file, const ReadLimits& limits, Sheet& sheet);

} // namespace dravik::workbook
