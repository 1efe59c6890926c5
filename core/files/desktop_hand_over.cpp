/*
 * Runs a helper program in the background and reports its end through a callback. Each process
 * goes into a shared list before it starts and leaves it in answer, which both signal handlers
 * call. desktopHelpersStillRunning counts that list.
 */
#include "core/files/desktop_hand_over.h"

#include <QList>
#include <QPointer>
#include <QProcess>

namespace dravik {

namespace {

QList<QProcess*>& stillRunning()
{
    static QList<QProcess*> processes;
    return processes;
}

QProcess* helperProcess(const QString& helper, const QStringList& arguments)
{
    auto* process = new QProcess;
    process->setProgram(helper);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    // A program left running may talk for as long as it runs: nothing of that is kept.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    return process;
}

} // namespace

void handToDesktopAndListen(const QString& helper, const QStringList& arguments, const QObject* context,
    std::function<void(const DesktopHandOver&)> answered)
{
    QProcess* process = helperProcess(helper, arguments);
    // The helper is kept (never deleted, so never killed) until it has ended.
    stillRunning().append(process);
    const QPointer<const QObject> listener(context);
    // A null listener can mean no context or a destroyed one; bound tells them apart, and only the
    // second drops the answer.
    const bool bound = context != nullptr;
    const auto answer = [process, listener, bound, answered = std::move(answered)](const DesktopHandOver& handOver) {
        stillRunning().removeOne(process);
        // Deleted later because this runs inside one of the process's own signals.
        process->deleteLater();
        if ((listener || !bound) && answered)
            answered(handOver);
    };
    QObject::connect(process, &QProcess::finished, process, [process, answer] {
        DesktopHandOver handOver;
        handOver.state = DesktopHandOver::State::Exited;
        handOver.normalExit = process->exitStatus() == QProcess::NormalExit;
        handOver.exitCode = process->exitCode();
        answer(handOver);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [answer](QProcess::ProcessError error) {
        // Other errors are left to finished: a crash raises both signals, and answering here too
        // would answer twice.
        if (error == QProcess::FailedToStart)
            answer(DesktopHandOver{});
    });
    // Started last, so that both handlers are connected before a signal can come.
    process->start();
}

int desktopHelpersStillRunning()
{
    return int(stillRunning().size());
}

} // namespace dravik
