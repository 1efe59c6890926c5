#include "mail/mapi_mail.h"

#include "core/desktop_hand_over.h"

#include <QUrl>

namespace dravik::mail {

namespace {

// xdg-email's own code for "a required tool could not be found".
constexpr int kNoMailTool = 3;

QString encode(const QString& text, const QByteArray& keep = QByteArray())
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

int resultOf(const DesktopHandOver& handOver)
{
    switch (handOver.state) {
    case DesktopHandOver::State::NotStarted:
        return kMapiNotAvailable;
    case DesktopHandOver::State::StillRunning:
        return kMapiHandedOver;
    case DesktopHandOver::State::Exited:
        break;
    }
    if (!handOver.normalExit)
        return kMapiFailed;
    if (handOver.exitCode == 0)
        return kMapiHandedOver;
    return handOver.exitCode == kNoMailTool ? kMapiNotAvailable : kMapiFailed;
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
    return DesktopHelpersStillRunning();
}

int SendMapiMail(const QString& subject, const QString& text, const QStringList& recipients,
    const QString& attachmentPath, const QString& program)
{
    QStringList args;
    if (!attachmentPath.isEmpty())
        args << QStringLiteral("--attach") << attachmentPath;
    args << MailtoUri(recipients, subject, text);
    return resultOf(HandToDesktop(program, args, kMailProgramAnswerMs));
}

} // namespace dravik::mail
