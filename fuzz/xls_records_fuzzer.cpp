// The records the .xls reader program reads itself (formula results and booleans) from a compound
// file: any bytes. It runs in the reader program under limits, but should need none of them.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "platform/workbook/xls_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace dravik::workbook;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    ReadLimits limits;
    limits.maxRows = 1000;
    limits.maxColumns = 49;
    Sheet sheet;
    readXlsFormulaCells(input, limits, sheet);
    FUZZ_CHECK(sheet.rowCount() <= limits.maxRows && sheet.columnCount() <= limits.maxColumns);
    return 0;
}
