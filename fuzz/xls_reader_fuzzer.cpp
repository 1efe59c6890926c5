// An .xls file read as the program reads one a user picks: any bytes, handed to the reader program
// (dravik-xlsread) in a process of its own, under its limits and confined, and its answer taken as
// the program takes it. The .xls library that program reads with has faults of its own (it reads
// and writes past its buffers and frees twice on crafted files); a fault inside it is a finding here
// only when it escapes that process: a read that does not end within its limits (a hang), a fault
// in this process, a read that ends neither with a sheet nor with a reason, or a sheet taken as read
// that is partial or wrong (its cells beyond the limits, or the formula and boolean cells it takes
// from the file's own records unlike what the program's record reader gives for the same bytes).
// The records reader and the answer's reader are fuzzed in this process by their own targets.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_check.h"
#include "platform/workbook/xls_cell_stream.h"
#include "platform/workbook/xls_child.h"
#include "platform/workbook/xls_records.h"

namespace {

using namespace dravik::workbook;

const QString& path()
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.xls"));
    return path;
}

ReadLimits readLimits()
{
    ReadLimits limits;
    limits.maxRows = 1000;
    limits.maxColumns = 49;
    return limits;
}

// Far below the program's own, so that a read the reader cannot finish ends long before libFuzzer's
// time-out (10 s in scripts/run-fuzz): a read that outlives these limits is a hang that escaped.
ChildLimits childLimits()
{
    ChildLimits limits;
    limits.cpuSeconds = 2;
    limits.wallMilliseconds = 5000;
    return limits;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The reader's wall-time limit is a timer of the read, which needs an application object.
    static QCoreApplication app(*argc, *argv);
    // The reader program is built with the address sanitizer too, which takes the place of the
    // address-space limit: past this much memory the library's allocations fail, as they do under
    // the limit, and the reader answers that the file asked for too much. Its reports go nowhere
    // (the program does not read the reader's errors); what counts is how the read ends.
    std::string options = "soft_rss_limit_mb=512:allocator_may_return_null=1:detect_leaks=0:symbolize=0";
    if (const char* given = std::getenv("ASAN_OPTIONS"); given && *given)
        options = std::string(given) + ":" + options;
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(path());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
            return 0;
    }
    const ReadLimits limits = readLimits();
    XlsChild child(xlsReaderProgram(), path(), limits, childLimits());
    child.start();
    child.waitForEnd();

    // A reader that could not be started is no finding about the file: the build is incomplete.
    if (child.end() == XlsChildEnd::Failed && child.error().contains(QLatin1String("could not be started"))) {
        std::fprintf(stderr, "%s\n", qPrintable(child.error()));
        std::abort();
    }
    FUZZ_CHECK(child.end() != XlsChildEnd::Running && child.end() != XlsChildEnd::Cancelled);
    if (child.end() != XlsChildEnd::Read) {
        FUZZ_CHECK(!child.sheet() && !child.error().isEmpty());
        return 0;
    }
    FUZZ_CHECK(child.sheet() && child.error().isEmpty());
    const Sheet& sheet = *child.sheet();
    FUZZ_CHECK(sheet.rowCount() <= limits.maxRows && sheet.columnCount() <= limits.maxColumns);

    // The cells the reader takes from the file's own records are those the record reader gives
    // here, each as the answer writes it.
    Sheet records;
    readXlsFormulaCells(input.left(limits.maxFileBytes), limits, records);
    for (int row = 1; row <= records.rowCount(); ++row)
        for (int column = 1; column <= records.columnCount(); ++column) {
            const Cell& expected = records.cell(row, column);
            if (!expected.isEmpty())
                FUZZ_CHECK(XlsCellStream::cell(row, column, sheet.cell(row, column))
                    == XlsCellStream::cell(row, column, expected));
        }
    return 0;
}
