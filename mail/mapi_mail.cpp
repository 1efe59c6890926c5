#include "mail/mapi_mail.h"

#include <QProcess>
#include <QUrl>

namespace dravik::mail {

namespace {

// xdg-email's own code for "a required tool could not be found".
constexpr int kNoMailTool = 3;
constexpr int kWaitMs = 120000;

QString encode(const QString& text, const QByteArray& keep = QByteArray())
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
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

int SendMapiMail(const QString& subject, const QString& text, const QStringList& recipients,
    const QString& attachmentPath, const QString& program)
{
    QStringList args;
    if (!attachmentPath.isEmpty())
        args << QStringLiteral("--attach") << attachmentPath;
    args << MailtoUri(recipients, subject, text);
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted())
        return kMapiNotAvailable;
    if (!process.waitForFinished(kWaitMs)) {
        process.kill();
        process.waitForFinished();
        return kMapiFailed;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return kMapiFailed;
    if (process.exitCode() == 0)
        return kMapiHandedOver;
    return process.exitCode() == kNoMailTool ? kMapiNotAvailable : kMapiFailed;
}

} // namespace dravik::mail
