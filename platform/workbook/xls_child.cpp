#include "platform/workbook/xls_child.h"

#include "platform/workbook/address_sanitizer.h"
#include "platform/workbook/xls_cell_stream.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

namespace dravik::workbook {

namespace {

constexpr char kReaderName[] = "dravik-xlsread";

// Runs in the child between fork and exec: only calls that are safe there.
void limit(int resource, rlim_t soft, rlim_t hard)
{
    const rlimit value{ soft, hard };
    ::setrlimit(resource, &value);
}

QString costly(const QString& which)
{
    return QStringLiteral("it took too long or too much memory to read (%1)").arg(which);
}

QString broke()
{
    return QStringLiteral("it made the workbook reader fail");
}

} // namespace

int standardReaderCpuSeconds()
{
    constexpr int kStandard = 5;
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("DRAVIK_XLSREAD_CPU_SECONDS", &ok);
    return ok && asked >= 1 && asked < kStandard ? asked : kStandard;
}

QString xlsReaderProgram()
{
    // Without an application object (a tool, a test) the running program tells where it lies.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return QDir(dir).filePath(QString::fromLatin1(kReaderName));
}

XlsChild::XlsChild(const QString& program, const QString& path, const ReadLimits& limits,
    const ChildLimits& childLimits, QObject* parent)
    : QObject(parent)
    , m_limits(limits)
    , m_childLimits(childLimits)
{
    m_process.setProgram(program);
    m_process.setArguments({ path, QString::number(limits.maxRows), QString::number(limits.maxColumns),
        QString::number(limits.maxFileBytes), QString::number(limits.maxPartBytes),
        QString::number(limits.maxXmlDepth) });
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    const auto memory = rlim_t(childLimits.memoryBytes);
    const auto cpu = rlim_t(childLimits.cpuSeconds);
    m_process.setChildProcessModifier([memory, cpu] {
        // The address sanitizer reserves terabytes of address space up front: under it only
        // time is limited.
        if (!kAddressSanitizer)
            limit(RLIMIT_AS, memory, memory);
        // SIGXCPU at the soft limit, SIGKILL a second later for a program that catches it.
        limit(RLIMIT_CPU, cpu, cpu + 1);
        limit(RLIMIT_CORE, 0, 0);
    });
    m_wallTimer.setSingleShot(true);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &XlsChild::takeOutput);
    connect(&m_process, &QProcess::finished, this, &XlsChild::onFinished);
    connect(&m_process, &QProcess::errorOccurred, this, [this, program](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(XlsChildEnd::Failed, QStringLiteral("the workbook reader (%1) could not be started").arg(program));
    });
    connect(&m_wallTimer, &QTimer::timeout, this, &XlsChild::onWallTime);
}

XlsChild::~XlsChild()
{
    // No one is told any more: the reader is only ended.
    if (m_end == XlsChildEnd::Running) {
        m_end = XlsChildEnd::Cancelled;
        stop();
    }
}

void XlsChild::start()
{
    m_deadline = QDeadlineTimer(m_childLimits.wallMilliseconds);
    m_wallTimer.start(m_childLimits.wallMilliseconds);
    m_process.start(QIODevice::ReadOnly);
}

void XlsChild::cancel()
{
    finish(XlsChildEnd::Cancelled, QString());
}

void XlsChild::waitForEnd()
{
    // The process's own waits deliver its output and its end to the slots above.
    if (m_end == XlsChildEnd::Running && !m_process.waitForStarted(int(qMax<qint64>(m_deadline.remainingTime(), 1))))
        finish(XlsChildEnd::Failed, QStringLiteral("the workbook reader could not be started"));
    while (m_end == XlsChildEnd::Running) {
        m_process.waitForFinished(int(qBound(qint64(1), m_deadline.remainingTime(), qint64(100))));
        if (m_end == XlsChildEnd::Running && m_deadline.hasExpired())
            onWallTime();
    }
}

void XlsChild::takeOutput()
{
    if (m_end != XlsChildEnd::Running)
        return;
    m_answer += m_process.readAllStandardOutput();
    if (m_answer.size() > m_childLimits.outputBytes)
        finish(
            XlsChildEnd::Costly, costly(QStringLiteral("cells of more than %1 bytes").arg(m_childLimits.outputBytes)));
}

void XlsChild::onWallTime()
{
    finish(XlsChildEnd::Costly,
        costly(QStringLiteral("more than %1 seconds").arg(m_childLimits.wallMilliseconds / 1000.0)));
}

void XlsChild::onFinished(int exitCode, QProcess::ExitStatus status)
{
    if (m_end != XlsChildEnd::Running)
        return;
    takeOutput();
    if (m_end == XlsChildEnd::Running)
        judge(exitCode, status);
}

void XlsChild::judge(int exitCode, QProcess::ExitStatus status)
{
    if (status == QProcess::CrashExit) {
        // On a crash the process's code is the signal that ended it.
        m_signal = exitCode;
        // The processor-time limit sends SIGXCPU, and SIGKILL to a program that goes on; the
        // system's last resort against a process that takes all memory is SIGKILL too.
        if (m_signal == SIGXCPU || m_signal == SIGKILL)
            return finish(XlsChildEnd::Costly,
                costly(QStringLiteral("more than %1 seconds of processor time").arg(m_childLimits.cpuSeconds)));
        return finish(XlsChildEnd::Failed, broke());
    }
    if (exitCode == xlsexit::kOutOfMemory)
        return finish(XlsChildEnd::Costly,
            costly(QStringLiteral("more than %1 MB of memory").arg(m_childLimits.memoryBytes >> 20)));
    const bool gaveReason = m_answer.contains("\nFAIL ");
    // A reader that gives its reason ends with a code too: the reason is the better message.
    if (exitCode != 0 && !gaveReason)
        return finish(XlsChildEnd::Failed, QStringLiteral("the workbook reader ended with the code %1").arg(exitCode));
    QString error;
    std::optional<Sheet> sheet = XlsCellStream::parse(m_answer, m_limits, &error);
    if (!sheet)
        return finish(gaveReason ? XlsChildEnd::Unreadable : XlsChildEnd::Failed, error);
    m_sheet = std::move(sheet);
    finish(XlsChildEnd::Read, QString());
}

void XlsChild::finish(XlsChildEnd end, const QString& error)
{
    if (m_end != XlsChildEnd::Running)
        return;
    m_end = end;
    m_error = error;
    m_answer.clear();
    stop();
    emit ended();
}

void XlsChild::stop()
{
    m_wallTimer.stop();
    if (m_process.state() != QProcess::NotRunning) {
        // Killed, the reader is gone within moments; the wait only collects it.
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

std::optional<Sheet> readXlsInChild(const QString& program, const QString& path, QString* error,
    const ReadLimits& limits, const ChildLimits& childLimits)
{
    XlsChild child(program, path, limits, childLimits);
    child.start();
    child.waitForEnd();
    if (error && child.end() != XlsChildEnd::Read)
        *error = child.error();
    return child.sheet();
}

} // namespace dravik::workbook
