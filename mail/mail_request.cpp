/*
 * Builds the request texts for mail that the server delivers and carries out Send for the report
 * mail dialog. The address helpers turn user records into rows, and chosen rows into a
 * comma-separated list that can be added to the typed one. sendReportMail trims and checks the
 * texts, asks for code page consent, makes the server call and turns its status into a message.
 */
#include "mail/mail_request.h"
#include "core/text/text_trim.h"

#include <QRegularExpression>

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/server/server_call.h"
#include "mail/mail_message.h"

namespace dravik::mail {

QString cleanAddressList(const QString& to)
{
    // Only what the line breaks made changes: a list typed as "a,,b" goes to the server as typed.
    static const QRegularExpression kBreaks(QStringLiteral("[\\r\\n]+"));
    // Empty pieces are skipped, so "\na\r\n\r\nb\n" gives "a,b" with no comma at either end.
    QString list;
    for (const QString& piece : to.split(kBreaks, Qt::SkipEmptyParts)) {
        // A break right after a typed "," adds no second one.
        if (!list.isEmpty() && !list.endsWith(QLatin1Char(',')) && !piece.startsWith(QLatin1Char(',')))
            list += QLatin1Char(',');
        list += piece;
    }
    return list;
}

QString reportMailRequest(const QString& to, const QString& subject, const QString& body)
{
    // With a subject the result is "to:a\nsubject:Hi\nText\n", without one "to:a\nText\n". The
    // body goes last and keeps its line breaks.
    QString text = QStringLiteral("to:") + cleanAddressList(to) + QLatin1Char('\n');
    if (!subject.isEmpty())
        text += QStringLiteral("subject:") + oneLine(subject) + QLatin1Char('\n');
    text += body + QLatin1Char('\n');
    return text;
}

QString recommendMailRequest(
    const QStringList& addresses, const QString& subject, const QString& bodyFirst, const QString& bodySecond)
{
    // One arg() call fills all four places in a single pass, so a "%1" typed in the subject or a
    // body stays as text. Unlike the report mail, the subject line is there even when empty.
    return QStringLiteral("to:%1\nsubject:%2\n%3\n%4")
        .arg(cleanAddressList(addresses.join(QLatin1Char(','))), oneLine(subject), bodyFirst, bodySecond);
}

QString appendChosenAddresses(const QString& to, const QString& chosen)
{
    // "a" and "b" give "a,b"; an empty list or one that already ends in "," takes the choice
    // without another comma.
    if (!to.isEmpty() && !to.endsWith(QLatin1Char(',')))
        return to + QLatin1Char(',') + chosen;
    return to + chosen;
}

QList<AddressRow> addressRows(const QList<UserRecord>& users)
{
    QList<AddressRow> rows;
    // A user without a mail address still gets a row; joinChosenAddresses drops the empty address
    // later.
    for (const UserRecord& user : users)
        if (!user.userId.startsWith(QLatin1Char('*')))
            rows.append(AddressRow{ user.userId, user.eMail });
    return rows;
}

QString joinChosenAddresses(const QStringList& selectedAddresses)
{
    QStringList parts;
    for (const QString& address : selectedAddresses)
        if (const QString a = trimLeadingSpace(address); !a.isEmpty())
            parts << a;
    return parts.join(QLatin1Char(','));
}

QString mailStatusMessage(int status)
{
    switch (status) {
    case kServerOk:
        return QStringLiteral("The mail has been sent");
    case kBadToAddress:
        return QStringLiteral("Problem with the to address");
    case kBadFromAddress:
        return QStringLiteral("Problem with from address(your address)");
    case kMailNotSent:
        return QStringLiteral("The mail could not be sent");
    default:
        return QStringLiteral("The mail has not been sent, due to some reason");
    }
}

ReportMailOutcome sendReportMail(const QString& to, const QString& subject, const QString& body)
{
    // Trimming comes before the checks, so a text of nothing but white space counts as empty.
    const QString t = trimLeadingSpace(to);
    const QString s = trimLeadingSpace(subject);
    const QString b = trimLeadingSpace(body);
    if (t.isEmpty())
        return { false, QStringLiteral("To list has to contain an address") };
    if (b.isEmpty())
        return { false, QStringLiteral("There is no body for the mail") };
    // The user is asked about the code page only once the address and body are there; an empty
    // subject is allowed.
    CodePageCheck check(QStringLiteral("send"));
    check.add(QStringLiteral("To"), t);
    check.add(QStringLiteral("Subject"), s);
    check.add(QStringLiteral("Body"), b);
    const std::optional<CodePageConsent> consent = check.ask();
    if (!consent)
        return { false, QString() }; // back to the form, which keeps the texts
    // A named object, so that it lasts until the function returns and covers the server call
    // below.
    const CodePageConsentScope agreed(*consent);
    int status = 0;
    CServerCall call;
    // A call that could not be made leaves the status at 0: "due to some reason".
    call.SendMailRequest(reportMailRequest(t, s, b), status);
    return { status == kServerOk, mailStatusMessage(status) };
}

} // namespace dravik::mail
