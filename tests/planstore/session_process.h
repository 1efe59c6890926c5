#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

#include "tests/support/machine_namespace.h"

namespace plansessiontest {

// One session of the program in a process of its own (plan_save_session), driven a line at a time.
class SessionProcess {
public:
    // pc, when given, runs the session in that network namespace, which carries its loopback to port.
    SessionProcess(std::uint16_t port, const QString& userId, const QString& password,
        const std::optional<QProcessEnvironment>& environment = std::nullopt,
        const testsupport::MachineNamespace* pc = nullptr)
    {
        if (environment)
            m_process.setProcessEnvironment(*environment);
        const QStringList arguments{ QStringLiteral("--port"),
            pc ? testsupport::MachineNamespace::portArgument() : QString::number(port), QStringLiteral("--project"),
            QStringLiteral("Demo"), QStringLiteral("--user"), userId, QStringLiteral("--password"), password };
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (pc)
            pc->start(m_process, QStringLiteral(PLAN_SAVE_SESSION), arguments);
        else
            m_process.start(QStringLiteral(PLAN_SAVE_SESSION), arguments);
        m_started = m_process.waitForStarted(10'000);
        m_greeting = m_started ? answer() : QStringLiteral("not started");
    }
    ~SessionProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("quit\n");
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(10'000))
                m_process.kill();
            m_process.waitForFinished(10'000);
        }
    }
    SessionProcess(const SessionProcess&) = delete;
    SessionProcess& operator=(const SessionProcess&) = delete;

    bool ready() const { return m_started && m_greeting.startsWith(QLatin1String("ready")); }
    const QString& greeting() const { return m_greeting; }

    // Sends a line without waiting for its answer: it is in the pipe on return, not in a buffer that
    // only a wait for this process would empty.
    void send(const QString& line)
    {
        m_process.write((line + QLatin1Char('\n')).toUtf8());
        m_process.waitForBytesWritten(10'000);
    }
    // The next line the session answers; empty when none came in time.
    QString answer()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!m_process.canReadLine()) {
            if (std::chrono::steady_clock::now() > deadline || m_process.state() == QProcess::NotRunning)
                return QString();
            m_process.waitForReadyRead(1000);
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    QString command(const QString& line)
    {
        send(line);
        return answer();
    }

private:
    QProcess m_process;
    bool m_started = false;
    QString m_greeting;
};

} // namespace plansessiontest
