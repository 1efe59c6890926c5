#pragma once

#include "platform/workbook/read_limits.h"
#include "platform/workbook/workbook_sheet.h"

#include <QString>

#include <optional>

namespace dravik::workbook {

enum class WorkbookKind {
    Xlsx,
    Xls
};

// The kind of workbook a file is, told by its first bytes, not by its name: an .xlsx package (a
// ZIP) or an .xls compound file. Nullopt with a reason when it is neither, too large or can't be
// opened. Only a regular file is opened, and the opening never waits (platform/file/user_file.h).
std::optional<WorkbookKind> workbookKindOf(const QString& path, QString* error, const ReadLimits& limits);

// The first worksheet of a workbook, as typed cells. The kind of file is told by its first bytes,
// not by its name: an .xlsx package (a ZIP) or an .xls compound file. Either is read by the reader
// program under its limits (xls_child.h), waiting for it: a window reads with XlsChild instead.
// Nullopt with a reason in error when the file can't be read.
std::optional<Sheet> readFirstSheet(const QString& path, QString* error = nullptr, const ReadLimits& limits = {});

} // namespace dravik::workbook
