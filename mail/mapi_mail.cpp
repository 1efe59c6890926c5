/*
 * Hands a mail to the desktop's mail program as a mailto: URI and turns the way the helper process
 * ended into a MapiResult. sendMapiMailWatched wraps SendMapiMail to keep a form informed; both
 * return before the answer is known.
 */
#include "mail/mapi_mail.h"

#include "core/files/desktop_hand_over.h"

#include <QUrl>

namespace dravik::mail {

namespace {

// xdg-email's own code for "a required tool could not be found".
constexpr int kNoMailTool = 3;

// Percent-encoding yields plain ASCII, so fromLatin1 loses nothing. "a&b c" becomes "a%26b%20c"; a
// bare & would start another field of the URI.
QString encode(const QString& text, const QByteArray& keep = QByteArray())
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

// The order matters: an exit code means something only after the helper ran and ended normally. A
// helper that did not get that far counts as not available, a crash as failed.
int resultOf(const DesktopHandOver& handOver)
{
    if (handOver.state != DesktopHandOver::State::Exited)
        return kMapiNotAvailable;
    if (!handOver.normalExit)
        return kMapiFailed;
    if (handOver.exitCode == 0)
        return kMapiHandedOver;
    return handOver.exitCode == kNoMailTool ? kMapiNotAvailable : kMapiFailed;
}

} // namespace

QString mailtoUri(const QStringList& recipients, const QString& subject, const QString& text)
{
    // Each address is encoded on its own with @ kept, so a comma inside one becomes %2C and only
    // the joining commas separate recipients.
    QStringList to;
    for (const QString& r : recipients)
        to << encode(r, "@");
    return QStringLiteral("mailto:") + to.join(QLatin1Char(',')) + QStringLiteral("?subject=") + encode(subject)
        + QStringLiteral("&body=") + encode(text);
}

int mailProgramsStillOpen()
{
    return desktopHelpersStillRunning();
}

void SendMapiMail(const QString& subject, const QString& text, const QStringList& recipients, const QObject* context,
    std::function<void(int result)> answered, const QString& attachmentPath, const QString& program)
{
    QStringList args;
    if (!attachmentPath.isEmpty())
        args << QStringLiteral("--attach") << attachmentPath;
    args << mailtoUri(recipients, subject, text);
    handToDesktopAndListen(program, args, context,
        [answered = std::move(answered)](const DesktopHandOver& handOver) { answered(resultOf(handOver)); });
}

void sendMapiMailWatched(const MailProgramWatch& watch, const QString& subject, const QString& text,
    const QStringList& recipients, std::function<void(int result)> then)
{
    // The form hears of the wait before the hand-over starts, and of the answer before then runs.
    // Both callbacks may be empty, but then must be callable.
    if (watch.waiting)
        watch.waiting();
    SendMapiMail(
        subject, text, recipients, watch.context, [answered = watch.answered, then = std::move(then)](int result) {
            if (answered)
                answered(result == kMapiHandedOver);
            then(result);
        });
}

} // namespace dravik::mail
