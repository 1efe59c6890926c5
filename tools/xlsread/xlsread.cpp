// dravik-xlsread <file> <rows> <columns> <file bytes> <part bytes> <XML depth>: writes the first
// worksheet's cells within the rows and columns of an .xlsx or an .xls (told by its first bytes) to
// standard output in the form platform/workbook/xls_cell_stream.h gives. Exits 0 when the file was
// read, 1 when it was not (the reason in the answer), 2 on wrong arguments, 3 when it ran out of
// the memory it may use (platform/workbook/xls_child.h). Once the file is open it reads under a
// seccomp filter (confinement.h): what a reader does with a crafted file stays within reading it.
#include "platform/file/user_file.h"
#include "platform/workbook/xls_cell_stream.h"
#include "platform/workbook/xls_child.h"
#include "platform/workbook/xls_reader.h"
#include "platform/workbook/xlsx_reader.h"
#include "tools/xlsread/confinement.h"
#include "tools/xlsread/held_file.h"
#include "tools/xlsread/library_fault.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <new>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The leak check at exit stops the process's threads with clone, which the filter forbids.
extern "C" int __lsan_is_turned_off()
{
    return 1;
}
#endif

namespace {

const QString kNotAWorkbook = QStringLiteral("the file is not a workbook the program can read");

void write(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

qint64 bounded(const char* text, qint64 low, qint64 high)
{
    bool ok = false;
    const qint64 n = QString::fromLocal8Bit(text).toLongLong(&ok);
    return ok && n >= low && n <= high ? n : -1;
}

// The file's bytes up to the cap, from the descriptor the library is handed afterwards.
bool readAll(int fd, qint64 cap, QByteArray& bytes)
{
    constexpr qint64 kChunk = 1 << 16;
    while (bytes.size() <= cap) {
        const qsizetype at = bytes.size();
        bytes.resize(at + kChunk);
        const ssize_t got = ::pread(fd, bytes.data() + at, size_t(kChunk), off_t(at));
        if (got < 0)
            return false;
        bytes.resize(at + got);
        if (got == 0)
            break;
    }
    return true;
}

int read(const char* pathArgument, const dravik::workbook::ReadLimits& limits)
{
    using namespace dravik::workbook;
    using dravik::xlsread::Confinement;
    using dravik::xlsread::LibraryFault;
    const QString path = QString::fromLocal8Bit(pathArgument);
    const auto fail = [](const QString& reason) {
        write(XlsCellStream::failure(reason));
        return 1;
    };
    // A FIFO or a device named here would hold the reader until its wall-time limit.
    QFile file;
    QString reason;
    if (platform::UserFile::open(path, file, &reason) != platform::UserFile::Result::Opened)
        return fail(reason);
    const int fd = file.handle();
    QByteArray contents;
    if (!readAll(fd, limits.maxFileBytes, contents))
        return fail(QStringLiteral("the file can't be read"));
    const bool isXlsx = contents.startsWith("PK\x03\x04");
    // The .xls library opens its file itself: it is handed a stream of its own on this file.
    if (!isXlsx && !dravik::xlsread::HeldFile::hold(pathArgument, ::dup(fd)))
        return fail(QStringLiteral("the file can't be opened"));
    // Nothing of the answer but its header has gone out yet (the output is buffered), so a fault of
    // the .xls library can still end the reader with a whole answer of its own.
    if (!isXlsx)
        LibraryFault::arm(XlsCellStream::header() + XlsCellStream::failure(kNotAWorkbook), 1);
    Confinement::prepare();
    if (!Confinement::enter())
        return fail(QStringLiteral("the reader could not be confined"));

    QString error;
    const std::optional<Sheet> sheet
        = isXlsx ? readXlsx(contents, &error, limits) : readXls(path, contents, &error, limits);
    LibraryFault::disarm();
    if (!sheet)
        return fail(error);
    qint64 cells = 0;
    for (int row = 1; row <= sheet->rowCount(); ++row) {
        for (int column = 1; column <= sheet->columnCount(); ++column) {
            const Cell& cell = sheet->cell(row, column);
            if (cell.isEmpty())
                continue;
            write(XlsCellStream::cell(row, column, cell));
            ++cells;
        }
    }
    write(XlsCellStream::end(cells));
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace dravik::workbook;
    // A buffer of its own, so the C library never asks what the output is (an fstat) once the
    // reader is confined.
    static char output[1 << 16];
    std::setvbuf(stdout, output, _IOFBF, sizeof output);
    if (argc != 7)
        return xlsexit::kWrongArguments;
    ReadLimits limits;
    limits.maxRows = int(bounded(argv[2], 1, 1 << 20));
    limits.maxColumns = int(bounded(argv[3], 1, 1 << 14));
    limits.maxFileBytes = bounded(argv[4], 1, 1LL << 30);
    limits.maxPartBytes = bounded(argv[5], 1, 1LL << 30);
    limits.maxXmlDepth = int(bounded(argv[6], 1, 1024));
    if (limits.maxRows < 0 || limits.maxColumns < 0 || limits.maxFileBytes < 0 || limits.maxPartBytes < 0
        || limits.maxXmlDepth < 0)
        return xlsexit::kWrongArguments;

    write(XlsCellStream::header());
    try {
        return read(argv[1], limits);
    } catch (const std::bad_alloc&) {
        // Nothing more is written: the caller tells the user which limit held.
        return xlsexit::kOutOfMemory;
    }
}
