#include "mail/mapi_mail.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QProcess>
#include <QTimer>
#include <QUrl>

namespace dravik::mail {

namespace {

// xdg-email's own code for "a required tool could not be found".
constexpr int kNoMailTool = 3;

QString encode(const QString& text, const QByteArray& keep = QByteArray())
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

// Mail programs still open after their hand-over. Ending one with the program would close the
// user's mail window, so each stays until it ends by itself (and is then forgotten).
QList<QProcess*>& stillOpen()
{
    static QList<QProcess*> processes;
    return processes;
}

void leaveOpen(QProcess* process)
{
    stillOpen().append(process);
    QObject::connect(process, &QProcess::finished, process, [process] {
        stillOpen().removeOne(process);
        process->deleteLater();
    });
}

int resultOf(const QProcess& process)
{
    if (process.exitStatus() != QProcess::NormalExit)
        return kMapiFailed;
    if (process.exitCode() == 0)
        return kMapiHandedOver;
    return process.exitCode() == kNoMailTool ? kMapiNotAvailable : kMapiFailed;
}

} // namespace

QString MailtoUri(const QStringList& recipients, const QString& subject, const QString& text)
{
    QStringList to;
    for (const QString& r : recipients)
        to << encode(r, "@");
    return QStringLiteral("mailto:") + to.join(QLatin1Char(',')) + QStringLiteral("?subject=") + encode(subject)
        + QStringLiteral("&body=") + encode(text);
}

int MailProgramsStillOpen()
{
    return int(stillOpen().size());
}

int SendMapiMail(const QString& subject, const QString& text, const QStringList& recipients,
    const QString& attachmentPath, const QString& program)
{
    QStringList args;
    if (!attachmentPath.isEmpty())
        args << QStringLiteral("--attach") << attachmentPath;
    args << MailtoUri(recipients, subject, text);
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(args);
    process->setStandardInputFile(QProcess::nullDevice());
    // A mail program left open may talk for as long as it runs: nothing of that is kept.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Even the start is waited for with the events flowing: on a busy machine it is not instant.
    process->start();
    if (QCoreApplication::instance()) {
        QEventLoop loop;
        QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                loop.quit();
        });
        QTimer::singleShot(kMailProgramAnswerMs, &loop, &QEventLoop::quit);
        if (process->state() != QProcess::NotRunning)
            loop.exec();
    } else if (process->waitForStarted()) {
        process->waitForFinished(kMailProgramAnswerMs);
    }
    if (process->error() == QProcess::FailedToStart) {
        delete process;
        return kMapiNotAvailable;
    }
    if (process->state() != QProcess::NotRunning) {
        leaveOpen(process);
        return kMapiHandedOver;
    }
    const int result = resultOf(*process);
    delete process;
    return result;
}

} // namespace dravik::mail
