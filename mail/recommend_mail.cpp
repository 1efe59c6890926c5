/*
 * Sends a recommendation through the desktop mail program and falls back to the server's mail
 * request if that does not take it. The product description is appended to the user's message on
 * the first way and passed separately on the second. In sendRecommendation each path that reaches
 * an end calls finished once, with true only after a successful hand-over or a kServerOk status.
 */
#include "mail/recommend_mail.h"
#include "core/text/text_trim.h"

#include <QRegularExpression>

#include "core/prompt.h"
#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/server/server_call.h"
#include "mail/mail_request.h"
#include "mail/mapi_mail.h"

namespace dravik::mail {

QString recommendDefaultSubject()
{
    return QStringLiteral("A Must See Product - Quorvex");
}

QString recommendProductDescription()
{
    return QStringLiteral(
        "Tembrel is a desktop planner for projects whose plans live on a Quorvex server: the whole team works "
        "on one plan, each from their own desk.\r\n\r\n"
        "Plan tasks with dates, links and resources, follow them on a Gantt chart and a calendar, and see costs "
        "and resource usage at a glance.\r\n\r\n"
        "Team members report their progress with comments, files and links, and the plan rolls it up for the "
        "manager.");
}

// Empty pieces are skipped and don't count towards the limit: "a,,b" gives two recipients. Blanks
// stay, so "a, b" gives "a" and " b".
QStringList recommendRecipients(const QString& list)
{
    // A line break separates addresses as a comma does; it must never reach the mail program as
    // part of one.
    static const QRegularExpression kSeparators(QStringLiteral("[,\\r\\n]"));
    QStringList recipients;
    for (const QString& piece : list.split(kSeparators)) {
        if (recipients.size() == kMaxMailProgramRecipients)
            break;
        if (!piece.isEmpty())
            recipients << piece;
    }
    return recipients;
}

void sendRecommendation(const QString& addressList, const QString& subject, const QString& message,
    const MailProgramWatch& watch, std::function<void(bool sent)> finished)
{
    // A list of nothing but white space ends up empty here and is turned down before any program
    // is started.
    const QString list = trimLeadingSpace(addressList);
    if (list.isEmpty()) {
        showMessage(
            QStringLiteral("You have to enter the persons mail ID to recommend this product"), PromptIcon::Information);
        finished(false);
        return;
    }
    QString s = trimLeadingSpace(subject);
    if (s.isEmpty())
        s = recommendDefaultSubject();
    const QString m = trimLeadingSpace(message);
    const QString description = recommendProductDescription();
    // The lambda holds copies of the texts, because it runs after this function has returned and
    // the caller's references may be gone.
    sendMapiMailWatched(watch, s, m + QLatin1Char('\n') + description, recommendRecipients(list),
        [list, s, m, description, finished = std::move(finished)](int result) {
            if (result == kMapiHandedOver) {
                showMessage(QStringLiteral("The mail(s) has been sent"), PromptIcon::Information);
                finished(true);
                return;
            }
            // The server keeps only its code page; the mail program took everything as it was.
            CodePageCheck check(QStringLiteral("send"));
            check.add(QStringLiteral("To"), list);
            check.add(QStringLiteral("Subject"), s);
            check.add(QStringLiteral("Message"), m);
            // No consent means the user declined to send, so nothing goes to the server and the
            // form stays open.
            const std::optional<CodePageConsent> consent = check.ask();
            if (!consent) {
                finished(false);
                return;
            }
            const CodePageConsentScope agreed(*consent);
            int status = 0;
            // The typed list goes as one entry, neither split nor cut: with 20 addresses the mail
            // program gets 18, the server the whole text.
            CServerCall().SendMailRequest(recommendMailRequest({ list }, s, m, description), status);
            showMessage(mailStatusMessage(status), PromptIcon::Information);
            finished(status == kServerOk);
        });
}

} // namespace dravik::mail
