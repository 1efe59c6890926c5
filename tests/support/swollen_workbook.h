#pragma once

#include <QString>

namespace testsupport {

// Writes at path a small .xlsx whose first sheet and shared strings each unpack to about partBytes
// (a crafted file of a few hundred kilobytes, or a large workbook a spreadsheet program exported):
// reading it takes seconds and hundreds of megabytes. False when it can't be written.
bool writeSwollenWorkbook(const QString& path, qint64 partBytes);

} // namespace testsupport
