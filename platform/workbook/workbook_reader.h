#pragma once

#include "platform/workbook/workbook_sheet.h"

#include <QString>

#include <optional>

namespace dravik::workbook {

// How much of a file a reader takes in. Cells beyond the last row or column are skipped, so a huge
// sheet costs no memory; a part of the file larger than its cap, or XML nested deeper, is refused.
struct ReadLimits {
    int maxRows = 65536;
    int maxColumns = 256;
    qint64 maxFileBytes = 64LL * 1024 * 1024;
    qint64 maxPartBytes = 64LL * 1024 * 1024; // one unpacked part of an .xlsx
    int maxXmlDepth = 64;
};

enum class WorkbookKind {
    Xlsx,
    Xls
};

// The kind of workbook a file is, told by its first bytes, not by its name: an .xlsx package (a
// ZIP) or an .xls compound file. Nullopt with a reason when it is neither, too large or can't be
// opened. Only a regular file is opened, and the opening never waits (platform/file/user_file.h).
std::optional<WorkbookKind> WorkbookKindOf(const QString& path, QString* error, const ReadLimits& limits);

// The first worksheet of a workbook, as typed cells. The kind of file is told by its first bytes,
// not by its name: an .xlsx package (a ZIP) or an .xls compound file. Either is read by the reader
// program under its limits (xls_child.h), waiting for it: a window reads with XlsChild instead.
// Nullopt with a reason in error when the file can't be read.
std::optional<Sheet> ReadFirstSheet(const QString& path, QString* error = nullptr, const ReadLimits& limits = {});

} // namespace dravik::workbook
