// The .xlsx reader against crafted packages. An input starting with "PK" is read as the file's
// bytes; any other is cut at NUL bytes into the workbook, its relationships, the first sheet,
// the shared strings and the styles, packed here (stored, so the XML reaches the reader as the
// fuzzer made it). The reader never crashes and keeps its cells within its limits.
#include <minizip/zip.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "platform/workbook/xlsx_reader.h"

namespace {

const QString& path()
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.xlsx"));
    return path;
}

void pack(const QList<QByteArray>& parts)
{
    static const char* const names[] = { "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml",
        "xl/sharedStrings.xml", "xl/styles.xml" };
    zipFile zip = zipOpen64(QFile::encodeName(path()).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        std::abort();
    for (qsizetype i = 0; i < parts.size() && i < qsizetype(std::size(names)); ++i) {
        zipOpenNewFileInZip64(zip, names[i], nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0);
        zipWriteInFileInZip(zip, parts[i].constData(), unsigned(parts[i].size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace dravik::workbook;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray package = input;
    if (!input.startsWith("PK")) {
        pack(input.split('\0'));
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        package = file.readAll();
    }
    ReadLimits limits;
    limits.maxRows = 1000;
    limits.maxColumns = 49;
    limits.maxPartBytes = 1 << 20;
    QString error;
    const std::optional<Sheet> sheet = readXlsx(package, &error, limits);
    if (sheet) {
        FUZZ_CHECK(sheet->rowCount() <= limits.maxRows);
        FUZZ_CHECK(sheet->columnCount() <= limits.maxColumns);
    } else {
        FUZZ_CHECK(!error.isEmpty());
    }
    QFile::remove(path());
    return 0;
}
