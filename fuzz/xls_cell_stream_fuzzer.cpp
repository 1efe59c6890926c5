// The answer of the .xls reader program as the program reads it: any bytes at all. A stream that
// is taken keeps its cells within the limits, and writing its cells again gives the same sheet.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "platform/workbook/xls_cell_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace dravik::workbook;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    ReadLimits limits;
    limits.maxRows = 20;
    limits.maxColumns = 10;
    QString error;
    const std::optional<Sheet> sheet = XlsCellStream::parse(input, limits, &error);
    if (!sheet) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(sheet->rowCount() <= limits.maxRows && sheet->columnCount() <= limits.maxColumns);
    QByteArray again = XlsCellStream::header();
    qint64 cells = 0;
    for (int row = 1; row <= sheet->rowCount(); ++row)
        for (int column = 1; column <= sheet->columnCount(); ++column)
            if (!sheet->cell(row, column).isEmpty()) {
                again += XlsCellStream::cell(row, column, sheet->cell(row, column));
                ++cells;
            }
    again += XlsCellStream::end(cells);
    const std::optional<Sheet> back = XlsCellStream::parse(again, limits, &error);
    FUZZ_CHECK(back);
    for (int row = 1; row <= limits.maxRows; ++row)
        for (int column = 1; column <= limits.maxColumns; ++column)
            FUZZ_CHECK(back->cell(row, column) == sheet->cell(row, column));
    return 0;
}
