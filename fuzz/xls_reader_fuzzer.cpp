// The .xls reader's open, read and close of a whole file through the .xls library: any bytes, as the
// file a user picks. The reader never crashes, ends with a sheet or a reason, and keeps its cells
// within its limits. (The program reads .xls files in a child process under limits; this is what
// runs in that child, without them.)
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "platform/workbook/xls_reader.h"

namespace {

const QString& path()
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.xls"));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace dravik::workbook;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(path());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
            return 0;
    }
    ReadLimits limits;
    limits.maxRows = 1000;
    limits.maxColumns = 49;
    QString error;
    const std::optional<Sheet> sheet = readXls(path(), input, &error, limits);
    FUZZ_CHECK(sheet.has_value() != !error.isEmpty() || sheet.has_value());
    if (sheet)
        FUZZ_CHECK(sheet->rowCount() <= limits.maxRows && sheet->columnCount() <= limits.maxColumns);
    return 0;
}
