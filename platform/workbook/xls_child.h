#pragma once

#include "platform/workbook/read_limits.h"
#include "platform/workbook/workbook_sheet.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <optional>

namespace dravik::workbook {

// The processor time a reader may take unless its use says otherwise: 5 seconds, or fewer where
// DRAVIK_XLSREAD_CPU_SECONDS asks for fewer (a test run in which a file that takes long meets this
// limit rather than its wall time), never more.
int standardReaderCpuSeconds();

// What the workbook reader program may cost before it is stopped. The library it reads .xls files
// with has been seen to crash, loop and allocate without end on crafted files, and a crafted .xlsx
// unpacks to parts of many megabytes: neither is read in the program's own process.
struct ChildLimits {
    qint64 memoryBytes = 512LL * 1024 * 1024; // address space
    int cpuSeconds = standardReaderCpuSeconds();
    int wallMilliseconds = 15000;
    qint64 outputBytes = 32LL * 1024 * 1024;
};

// The reader program's exit codes besides 0 (read) and 1 (unreadable, the reason in its answer).
namespace xlsexit {
inline constexpr int kWrongArguments = 2;
// It ran out of the memory it may use: a limit held, not a fault of the reader.
inline constexpr int kOutOfMemory = 3;
} // namespace xlsexit

// The reader program shipped beside the program (in the build tree and in an installation alike).
QString xlsReaderProgram();

// How a read in the reader program ended. Costly and Failed are told apart for the user: a file
// that asked for more time or memory than a reader may take, and a file that broke the reader
// (a crash, or a call its confinement forbids).
enum class XlsChildEnd {
    Running,
    Read,
    Unreadable,
    Costly,
    Failed,
    Cancelled
};

// One read of a workbook (.xlsx or .xls) by the reader program, started under the limits with the
// file and the read limits as its arguments. Its answer (XlsCellStream) is gathered as the program's output
// arrives, so a window's event loop goes on while it runs; ended() tells that it is over.
class XlsChild : public QObject {
    Q_OBJECT
public:
    XlsChild(const QString& program, const QString& path, const ReadLimits& limits, const ChildLimits& childLimits = {},
        QObject* parent = nullptr);
    // A reader still running is ended.
    ~XlsChild() override;
    XlsChild(const XlsChild&) = delete;
    XlsChild& operator=(const XlsChild&) = delete;

    void start();
    // Ends the reader now; ended() follows, with Cancelled, unless it had ended before.
    void cancel();
    // For a caller without an event loop (a tool, a test): serves the reader until it has ended.
    void waitForEnd();

    XlsChildEnd end() const { return m_end; }
    // The sheet when it was Read; otherwise the reason, for "could not be read: <reason>".
    const std::optional<Sheet>& sheet() const { return m_sheet; }
    const QString& error() const { return m_error; }
    // The signal that ended the reader, 0 when it exited or we stopped it.
    int killedBy() const { return m_signal; }

signals:
    void ended();

private:
    void takeOutput();
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onWallTime();
    // Records the outcome once, stops what still runs and tells the caller.
    void finish(XlsChildEnd end, const QString& error);
    void judge(int exitCode, QProcess::ExitStatus status);
    void stop();

    QProcess m_process;
    QTimer m_wallTimer;
    QDeadlineTimer m_deadline;
    ReadLimits m_limits;
    ChildLimits m_childLimits;
    QByteArray m_answer;
    XlsChildEnd m_end = XlsChildEnd::Running;
    std::optional<Sheet> m_sheet;
    QString m_error;
    int m_signal = 0;
};

// Reads the first worksheet of a workbook in program, waiting for it (XlsChild::waitForEnd).
// Whatever the program does besides answering well (crash, run past a limit, answer garbage) gives
// nullopt with a reason.
std::optional<Sheet> readXlsInChild(const QString& program, const QString& path, QString* error,
    const ReadLimits& limits, const ChildLimits& childLimits = {});

} // namespace dravik::workbook
