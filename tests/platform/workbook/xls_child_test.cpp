// Workbooks are read by the reader program in a process of its own: .xls files that hurt the
// library it reads with, a crafted .xlsx that unpacks to many megabytes, programs that misbehave in
// every way the limits are there for, and a workbook a spreadsheet program wrote with formulas and
// true/false cells.
#include <gtest/gtest.h>

#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/xls_child.h"
#include "tests/support/swollen_workbook.h"
#include "tests/support/temp_dir.h"

#include <QFile>

#include <csignal>

namespace dravik::workbook {
namespace {

QString fixture(const char* name)
{
    return QStringLiteral(DRAVIK_XLS_FIXTURES "/") + QLatin1String(name);
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

TEST(XlsChild, TheReaderIsFoundBesideTheProgram)
{
    EXPECT_TRUE(QFile::exists(xlsReaderProgram())) << xlsReaderProgram().toStdString();
}

constexpr char kCostly[] = "it took too long or too much memory to read";
constexpr char kBroke[] = "it made the workbook reader fail";

// Each of these crashed, exhausted the memory of or held the whole program in the library itself.
// Each is refused by name, a file that asked for more than a reader may take apart from a file the
// library cannot read; which of the two, and which limit a costly file meets, may depend on the
// machine, and each right answer is taken. A crash, a read without a reason or a sheet never is.
// The library faults inside its own failed open of double-free.xls: the reader ends with its
// reason all the same, no crash.
TEST(XlsChild, FilesThatHurtTheLibraryAreReportedUnreadable)
{
    constexpr char kNotAWorkbook[] = "the file is not a workbook the program can read";
    const struct {
        const char* file;
        const char* unreadable; // its reason, when the reader may end with one; else nullptr
        bool mayBeCostly;
    } cases[] = {
        { "double-free.xls", kNotAWorkbook, false },
        // The library reads past a buffer of its own as it converts a directory entry's name.
        { "name-overread.xls", kNotAWorkbook, false },
        // The library reads thousands of bytes from before a buffer on its stack as it converts a
        // text of the workbook stream (found by the fuzz target of the .xls reader).
        { "text-underflow.xls", kNotAWorkbook, false },
        // The memory, or the processor or wall time spent getting there (a busy machine, a checking
        // build): whichever it meets first.
        { "memory-runaway.xls", nullptr, true },
        // Millions of seeks before its reason: 1.5 s of processor time where a system call is
        // cheap, past the processor or the wall-time limit where it is dear or the machine busy.
        { "cpu-loop.xls", "the workbook has no worksheet", true },
    };
    for (const auto& c : cases) {
#if defined(__SANITIZE_ADDRESS__)
        if (QByteArray(c.file) == "memory-runaway.xls")
            continue; // no address-space limit under the address sanitizer
        if (QByteArray(c.file) == "double-free.xls" || QByteArray(c.file) == "name-overread.xls"
            || QByteArray(c.file) == "text-underflow.xls")
            continue; // the sanitizer ends the reader at the library's fault itself
#endif
        XlsChild child(xlsReaderProgram(), fixture(c.file), ReadLimits{});
        child.start();
        child.waitForEnd();
        const std::string outcome = std::string(c.file) + ": end " + std::to_string(int(child.end())) + ", signal "
            + std::to_string(child.killedBy()) + ", \"" + child.error().toStdString() + "\"";
        EXPECT_FALSE(child.sheet()) << outcome;
        if (child.end() == XlsChildEnd::Unreadable && c.unreadable) {
            EXPECT_EQ(child.error(), QLatin1String(c.unreadable)) << outcome;
            EXPECT_EQ(child.killedBy(), 0) << outcome;
        } else if (child.end() == XlsChildEnd::Costly && c.mayBeCostly) {
            EXPECT_TRUE(child.error().startsWith(QLatin1String(kCostly))) << outcome;
            // The wall time or the memory (no signal), or the processor time (SIGXCPU at its soft
            // limit, SIGKILL at its hard one).
            EXPECT_TRUE(child.killedBy() == 0 || child.killedBy() == SIGXCPU || child.killedBy() == SIGKILL) << outcome;
        } else {
            ADD_FAILURE() << "not an answer this file may get: " << outcome;
        }
    }
}

// A run of the tests may lower the processor time a reader is given, so that a file that takes
// long meets that limit; nothing raises it past what the program gives.
TEST(XlsChild, TheReadersProcessorLimitCanOnlyBeLowered)
{
    const QByteArray before = qgetenv("DRAVIK_XLSREAD_CPU_SECONDS");
    const bool wasSet = qEnvironmentVariableIsSet("DRAVIK_XLSREAD_CPU_SECONDS");
    const struct {
        const char* asked;
        int given;
    } cases[]
        = { { "1", 1 }, { "4", 4 }, { "5", 5 }, { "6", 5 }, { "3600", 5 }, { "0", 5 }, { "-1", 5 }, { "two", 5 } };
    for (const auto& c : cases) {
        qputenv("DRAVIK_XLSREAD_CPU_SECONDS", c.asked);
        EXPECT_EQ(ChildLimits{}.cpuSeconds, c.given) << c.asked;
    }
    qunsetenv("DRAVIK_XLSREAD_CPU_SECONDS");
    EXPECT_EQ(ChildLimits{}.cpuSeconds, 5);
    if (wasSet)
        qputenv("DRAVIK_XLSREAD_CPU_SECONDS", before);
}

// Once its file is open the reader may read it, use memory and answer, nothing more: each other
// call ends it, a look-up of any file by its name (its size, owner and dates) included.
TEST(XlsChild, TheReaderIsKilledByItsFilterForACallItMayNotMake)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's runtime must come first in a program, before a preloaded library";
#endif
    qputenv("LD_PRELOAD", FORBIDDEN_CALLS);
    for (const char* call : { "open", "socket", "fork", "exec", "write", "stat", "fstatat", "statx" }) {
        qputenv("DRAVIK_FORBIDDEN_CALL", call);
        XlsChild child(xlsReaderProgram(), fixture("plan-formulas.xls"), ReadLimits{});
        child.start();
        child.waitForEnd();
        EXPECT_EQ(child.killedBy(), SIGSYS) << call << ": " << child.error().toStdString();
        EXPECT_EQ(child.end(), XlsChildEnd::Failed) << call;
        EXPECT_EQ(child.error(), kBroke) << call;
    }
    // The preloaded library on its own lets the reader go on: only the call is refused.
    qputenv("DRAVIK_FORBIDDEN_CALL", "none");
    XlsChild child(xlsReaderProgram(), fixture("plan-formulas.xls"), ReadLimits{});
    child.start();
    child.waitForEnd();
    EXPECT_TRUE(child.error().contains(QLatin1String("code 42"))) << child.error().toStdString();
    qunsetenv("LD_PRELOAD");
    qunsetenv("DRAVIK_FORBIDDEN_CALL");
}

// A package of 400 KB whose sheet and shared strings unpack to 60 MB each is ended by the memory the
// reader may use, and the reason says so. Its two parts alone need more than the reader is given
// here, while its time limits lie far beyond what the read takes on any machine, so which limit ends
// it does not depend on how fast the reader is; a package of the same shape and 1 MB parts is read
// under the same limits.
TEST(XlsChild, ASwollenXlsxIsEndedByTheReadersLimits)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "no address-space limit under the address sanitizer";
#endif
    ChildLimits limits;
    limits.memoryBytes = 128LL << 20;
    limits.cpuSeconds = 300;
    limits.wallMilliseconds = 300000;
    testsupport::TempDir dir;
    const struct {
        const char* file;
        qint64 partBytes;
        XlsChildEnd end;
    } cases[] = {
        { "small.xlsx", 1LL << 20, XlsChildEnd::Read },
        { "swollen.xlsx", 60LL << 20, XlsChildEnd::Costly },
    };
    for (const auto& c : cases) {
        const QString path = QString::fromStdString(dir.file(c.file).string());
        ASSERT_TRUE(testsupport::writeSwollenWorkbook(path, c.partBytes));
        XlsChild child(xlsReaderProgram(), path, ReadLimits{}, limits);
        child.start();
        child.waitForEnd();
        EXPECT_EQ(child.end(), c.end) << c.file << ": " << child.error().toStdString();
        if (c.end == XlsChildEnd::Costly)
            EXPECT_EQ(child.error().toStdString(), std::string(kCostly) + " (more than 128 MB of memory)");
    }
}

TEST(XlsChild, AReaderStoppedByItsLimitsIsToldFromOneThatFailed)
{
    testsupport::TempDir dir;
    // One limit at a time where it matters, the others far beyond what any machine, however slow or
    // busy, takes to start a program: which limit ends a reader never depends on its speed.
    ChildLimits far;
    far.memoryBytes = 256LL << 20;
    far.cpuSeconds = 60;
    far.wallMilliseconds = 60000;
    far.outputBytes = 32LL << 20;
    ChildLimits memoryOnly = far;
    memoryOnly.memoryBytes = 128LL << 20;
    ChildLimits cpuOnly = far;
    cpuOnly.cpuSeconds = 1;
    ChildLimits wallOnly = far;
    wallOnly.wallMilliseconds = 3000;
    ChildLimits outputOnly = far;
    outputOnly.outputBytes = 1 << 20;
    struct Case {
        const char* file;
        ChildLimits limits;
        XlsChildEnd end;
        const char* reason; // which limit ended it: the reason names it
    };
    const Case cases[] = {
        { "allocate.xls", memoryOnly, XlsChildEnd::Costly, "(more than 128 MB of memory)" },
        { "loop.xls", cpuOnly, XlsChildEnd::Costly, "(more than 1 seconds of processor time)" },
        { "sleep.xls", wallOnly, XlsChildEnd::Costly, "(more than 3 seconds)" },
        { "flood.xls", outputOnly, XlsChildEnd::Costly, "(cells of more than 1048576 bytes)" },
        { "crash.xls", far, XlsChildEnd::Failed, kBroke },
        { "garbage.xls", far, XlsChildEnd::Failed, "answer the program can't read" },
    };
    for (const Case& c : cases) {
#if defined(__SANITIZE_ADDRESS__)
        if (QByteArray(c.file) == "allocate.xls")
            continue; // the address sanitizer needs the address space the limit would take away
#endif
        const QString file = QString::fromStdString(dir.file(c.file).string());
        XlsChild child(QStringLiteral(MISBEHAVING_READER), file, ReadLimits{}, c.limits);
        child.start();
        child.waitForEnd();
        EXPECT_EQ(child.end(), c.end) << c.file << ": " << child.error().toStdString();
        EXPECT_TRUE(child.error().contains(QLatin1String(c.reason))) << c.file << ": " << child.error().toStdString();
        if (c.end == XlsChildEnd::Costly) {
            EXPECT_TRUE(child.error().startsWith(QLatin1String(kCostly))) << c.file;
        }
    }
    QString error;
    EXPECT_FALSE(readXlsInChild(QStringLiteral("/nonexistent/reader"), fixture("plan-formulas.xls"), &error, {}));
    EXPECT_TRUE(error.contains(QLatin1String("could not be started"))) << error.toStdString();
}

// Written by a spreadsheet program: formulas giving a text, a number, a date, a "yes", true and an
// error.
TEST(XlsChild, FormulaResultsAndBooleansAreRead)
{
    QString error;
    const std::optional<Sheet> sheet = readFirstSheet(fixture("plan-formulas.xls"), &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    EXPECT_EQ(sheet->cell(1, 1), Cell::ofText("Task_Name"));
    // The spreadsheet program keeps true and false constants in an .xls as the numbers 1 and 0.
    EXPECT_EQ(sheet->cell(2, 5), Cell::ofNumber(1));
    EXPECT_EQ(sheet->cell(3, 1), Cell::ofText("Build Design"));
    EXPECT_EQ(sheet->cell(3, 2), Cell::ofNumber(3));
    EXPECT_EQ(sheet->cell(3, 3), Cell::ofDate(QDateTime(QDate(2026, 3, 9), QTime(0, 0))));
    EXPECT_EQ(sheet->cell(3, 4), Cell::ofText("yes"));
    EXPECT_EQ(sheet->cell(3, 5), Cell::ofBoolean(true));
    EXPECT_EQ(sheet->cell(4, 5), Cell::ofNumber(0));
    EXPECT_EQ(sheet->cell(5, 1), Cell::ofText("Ship"));
    EXPECT_EQ(sheet->cell(5, 2), Cell::ofNumber(0));
    EXPECT_EQ(sheet->cell(5, 5), Cell::ofError("#DIV/0!"));
}

// A formula whose text result is missing (its STRING record renamed) is an unreadable cell, not
// an empty one.
TEST(XlsChild, AFormulaWithoutItsResultIsUnreadable)
{
    QByteArray bytes = bytesOf(fixture("plan-formulas.xls"));
    const QByteArray stringRecord = QByteArray::fromHex("07020700040000") + "Ship";
    const qsizetype at = bytes.indexOf(stringRecord);
    ASSERT_GE(at, 0);
    bytes[at] = 0x34;
    bytes[at + 1] = 0x12;
    testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("broken.xls").string());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QString error;
    const std::optional<Sheet> sheet = readFirstSheet(path, &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    EXPECT_EQ(sheet->cell(5, 1).kind, Cell::Kind::Unreadable);
    EXPECT_EQ(sheet->cell(3, 1), Cell::ofText("Build Design"));
}

} // namespace
} // namespace dravik::workbook
