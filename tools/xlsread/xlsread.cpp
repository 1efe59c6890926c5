// dravik-xlsread <file> <rows> <columns>: writes the first worksheet's cells within the rows and
// columns to standard output in the form platform/workbook/xls_cell_stream.h gives. Exits 0 when
// the file was read, 1 when it was not (the reason in the answer), 2 on wrong arguments.
#include "platform/workbook/xls_cell_stream.h"
#include "platform/workbook/xls_reader.h"

#include <QString>

#include <cstdio>

namespace {

void Write(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

int Bounded(const char* text, int low, int high)
{
    bool ok = false;
    const int n = QString::fromLocal8Bit(text).toInt(&ok);
    return ok && n >= low && n <= high ? n : -1;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace dravik::workbook;
    if (argc != 4)
        return 2;
    ReadLimits limits;
    limits.maxRows = Bounded(argv[2], 1, 65536);
    limits.maxColumns = Bounded(argv[3], 1, 256);
    if (limits.maxRows < 0 || limits.maxColumns < 0)
        return 2;

    Write(XlsCellStream::header());
    QString error;
    const std::optional<Sheet> sheet = ReadXls(QString::fromLocal8Bit(argv[1]), &error, limits);
    if (!sheet) {
        Write(XlsCellStream::failure(error));
        return 1;
    }
    qint64 cells = 0;
    for (int row = 1; row <= sheet->rowCount(); ++row) {
        for (int column = 1; column <= sheet->columnCount(); ++column) {
            const Cell& cell = sheet->cell(row, column);
            if (cell.isEmpty())
                continue;
            Write(XlsCellStream::cell(row, column, cell));
            ++cells;
        }
    }
    Write(XlsCellStream::end(cells));
    return std::fflush(stdout) == 0 ? 0 : 1;
}
