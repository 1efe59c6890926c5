#pragma once

#include <QtGlobal>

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

} // namespace dravik::workbook
