#include "platform/workbook/xls_child.h"

#include "platform/workbook/xls_cell_stream.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

namespace dravik::workbook {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr char kReaderName[] = "dravik-xlsread";

// Runs in the child between fork and exec: only calls that are safe there.
void Limit(int resource, rlim_t soft, rlim_t hard)
{
    const rlimit value{ soft, hard };
    ::setrlimit(resource, &value);
}

} // namespace

QString XlsReaderProgram()
{
    // Without an application object (a tool, a test) the running program tells where it lies.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return QDir(dir).filePath(QString::fromLatin1(kReaderName));
}

std::optional<Sheet> ReadXlsInChild(const QString& program, const QString& path, QString* error,
    const ReadLimits& limits, const ChildLimits& childLimits)
{
    const auto fail = [error](const QString& reason) -> std::optional<Sheet> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    QProcess child;
    child.setProgram(program);
    child.setArguments({ path, QString::number(limits.maxRows), QString::number(limits.maxColumns) });
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    const auto memory = rlim_t(childLimits.memoryBytes);
    const auto cpu = rlim_t(childLimits.cpuSeconds);
    child.setChildProcessModifier([memory, cpu] {
        // The address sanitizer reserves terabytes of address space up front: under it only
        // time is limited.
        if (!kAddressSanitizer)
            Limit(RLIMIT_AS, memory, memory);
        // SIGXCPU at the soft limit, SIGKILL a second later for a program that catches it.
        Limit(RLIMIT_CPU, cpu, cpu + 1);
        Limit(RLIMIT_CORE, 0, 0);
    });

    QDeadlineTimer deadline(childLimits.wallMilliseconds);
    child.start(QIODevice::ReadOnly);
    if (!child.waitForStarted(int(qMax<qint64>(deadline.remainingTime(), 1))))
        return fail(QStringLiteral("the reader of .xls files (%1) could not be started").arg(program));

    const auto stop = [&child] {
        child.kill();
        child.waitForFinished(5000);
    };
    QByteArray answer;
    while (true) {
        const bool finished = child.state() == QProcess::NotRunning;
        answer += child.readAllStandardOutput();
        if (answer.size() > childLimits.outputBytes) {
            stop();
            return fail(QStringLiteral("the reader of .xls files answered with more than %1 bytes")
                    .arg(childLimits.outputBytes));
        }
        if (finished)
            break;
        if (deadline.hasExpired()) {
            stop();
            return fail(QStringLiteral("reading the file took longer than %1 seconds")
                    .arg(childLimits.wallMilliseconds / 1000.0));
        }
        child.waitForReadyRead(int(qBound(qint64(1), deadline.remainingTime(), qint64(100))));
    }
    if (child.exitStatus() != QProcess::NormalExit)
        return fail(QStringLiteral("the file made the reader of .xls files stop"));
    // A reader that gives its reason ends with a code too: the reason is the better message.
    if (child.exitCode() != 0 && !answer.contains("\nFAIL "))
        return fail(QStringLiteral("the reader of .xls files ended with the code %1").arg(child.exitCode()));
    return XlsCellStream::parse(answer, limits, error);
}

} // namespace dravik::workbook
