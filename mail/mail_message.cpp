/*
 * Collects recipients in three lists and turns sender, subject and body into a header text and a
 * body with CRLF line ends. FormatMessage rebuilds the header from the current fields and then
 * normalizes the body in place; transferBody encodes that body, so it belongs after FormatMessage.
 * Sender, subject, mailer name and recipients pass through oneLine on their way into the header,
 * so a line break inside them cannot begin a header line. Bcc recipients stay in their list and
 * get no header line.
 */
#include "mail/mail_message.h"

#include "mail/mail_encoding.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace dravik::mail {

CMailMessage::CMailMessage()
    : m_sMailerName(QStringLiteral("Nelt Mail"))
{
}

// Gives null for a kind outside the three, which the callers test before they use the list.
const QList<MailRecipient>* CMailMessage::list(int kind) const
{
    switch (kind) {
    case kTo:
        return &m_to;
    case kCc:
        return &m_cc;
    case kBcc:
        return &m_bcc;
    default:
        return nullptr;
    }
}

bool CMailMessage::AddRecipient(const QString& address, const QString& name, int kind)
{
    // The cast only removes the const that list() adds: this method is not const, so the list may
    // be changed.
    if (auto* l = const_cast<QList<MailRecipient>*>(list(kind)))
        l->append(MailRecipient{ address, name });
    return true;
}

bool CMailMessage::AddRecipients(const QString& list, int kind)
{
    QString separated = list;
    // A run of line breaks is one separator, so "a\r\nb" gives two items, not an empty third.
    static const QRegularExpression kBreaks(QStringLiteral("[\\r\\n]+"));
    separated.replace(kBreaks, QStringLiteral(";"));
    const QStringList items = separated.split(QLatin1Char(';'));
    for (const QString& item : items) {
        const qsizetype lt = item.indexOf(QLatin1Char('<'));
        if (lt < 0) {
            AddRecipient(item, QString(), kind);
            continue;
        }
        const qsizetype gt = item.indexOf(QLatin1Char('>'));
        if (gt < 0 || gt < lt)
            return false;
        // For "Ann <a@b>" lt is 4 and gt is 8: the address is the 3 characters from 5, "a@b", and
        // the name is "Ann " with its blank, which recipientList relies on to part the two.
        AddRecipient(item.mid(lt + 1, gt - lt - 1), item.left(lt), kind);
    }
    return true;
}

int CMailMessage::GetRecipientCount(int kind) const
{
    const QList<MailRecipient>* l = list(kind);
    return l ? int(l->size()) : 0;
}

bool CMailMessage::GetRecipient(QString& address, QString& name, int index, int kind) const
{
    // On false, address and name keep what the caller had in them.
    const QList<MailRecipient>* l = list(kind);
    if (!l || index < 0 || index >= l->size())
        return false;
    address = l->at(index).address;
    name = l->at(index).name;
    return true;
}

void CMailMessage::FormatMessage()
{
    // The order is the layout of the message; StartHeader empties the old header, so formatting
    // twice does not double it.
    StartHeader();
    PrepareHeader();
    EndHeader();
    PrepareBody();
}

bool CMailMessage::isSafeAddress(const QString& address)
{
    // Outside ASCII a character would go out as bytes that a server spoken to with HELO cannot read.
    for (QChar c : address)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('<') || c == QLatin1Char('>')
            || c.unicode() >= 0x80)
            return false;
    return true;
}

void CMailMessage::StartHeader()
{
    m_sHeader.clear();
}

void CMailMessage::AddHeaderLine(const QString& line)
{
    m_sHeader += line + QStringLiteral("\r\n");
}

namespace {

// "To: " and "Cc: " before the list.
constexpr int kListHeaderLength = 4;

QString recipientList(const QList<MailRecipient>& recipients)
{
    QStringList parts;
    for (const MailRecipient& r : recipients) {
        const QString name = oneLine(r.name);
        // An encoded name is a word of its own: a blank keeps it apart from the address.
        const QString encoded = mailencoding::headerText(name, kListHeaderLength);
        // A plain name is put directly before "<", while an encoded one gets the blank, since the
        // blank typed after the name is inside the encoded word.
        const QString shown = encoded == name ? name : encoded + QLatin1Char(' ');
        parts << shown + QLatin1Char('<') + oneLine(r.address) + QLatin1Char('>');
    }
    return parts.join(QLatin1Char(','));
}

} // namespace

void CMailMessage::PrepareHeader()
{
    AddHeaderLine(QStringLiteral("From: ") + oneLine(m_sFrom));
    AddHeaderLine(QStringLiteral("To: ") + recipientList(m_to));
    AddHeaderLine(QStringLiteral("Cc: ") + recipientList(m_cc));
    // The time is kept in the message, so m_tDateTime and the Date line agree.
    m_tDateTime = m_clock();
    AddHeaderLine(QStringLiteral("Date: ") + formatMailDate(m_tDateTime));
    const QString subject = QStringLiteral("Subject: ");
    // The 9 characters of "Subject: " shorten the first encoded word: 76 - 9 = 67, less 12 for the
    // frame, leaves 55 for Base64, which comes in fours, so 52 characters or 39 bytes.
    AddHeaderLine(subject + mailencoding::headerText(oneLine(m_sSubject), int(subject.size())));
    AddHeaderLine(QStringLiteral("X-Mailer: ") + oneLine(m_sMailerName));
    // Any text arrives whole: UTF-8, carried in short ASCII lines.
    AddHeaderLine(QStringLiteral("MIME-Version: 1.0"));
    AddHeaderLine(QStringLiteral("Content-Type: text/plain; charset=UTF-8"));
    AddHeaderLine(QStringLiteral("Content-Transfer-Encoding: quoted-printable"));
}

void CMailMessage::EndHeader()
{
    // The empty line that separates the header from the body.
    m_sHeader += QStringLiteral("\r\n");
}

void CMailMessage::PrepareBody()
{
    // A bare LF or CR would end a line for one reader and not for another, and escape the dot rule.
    m_sBody = normalizeLineEnds(m_sBody);
    // An empty body becomes a single line end, and a body that already ends in one gets no second.
    if (!m_sBody.endsWith(QStringLiteral("\r\n")))
        m_sBody += QStringLiteral("\r\n");
}

QByteArray CMailMessage::transferBody() const
{
    // quotedPrintable takes only "\r\n" as a line end; a bare LF left in the body would travel as
    // "=0A".
    return mailencoding::quotedPrintable(m_sBody.toUtf8());
}

QString formatMailDate(const QDateTime& time)
{
    // Fixed names, as the header needs English whatever the user's locale is.
    static const char* const kDays[] = { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
    static const char* const kMonths[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const QDate d = time.date();
    const QTime t = time.time();
    // Minutes east of UTC. The sign is written apart from the digits: -210 gives "-", 210 / 60 = 3
    // and 210 % 60 = 30, so "-0330".
    const int offset = time.offsetFromUtc() / 60;
    const int absOffset = offset < 0 ? -offset : offset;
    // QDate counts days from 1 for Monday and months from 1, hence the - 1. The time must be
    // valid: an invalid date reports 0 for both and would index before the tables.
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
        .arg(QLatin1String(kDays[d.dayOfWeek() - 1]))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(kMonths[d.month() - 1]))
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'))
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(absOffset / 60, 2, 10, QLatin1Char('0'))
        .arg(absOffset % 60, 2, 10, QLatin1Char('0'));
}

QString normalizeLineEnds(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += QStringLiteral("\r\n");
            // The CR has already written the whole pair, so its LF is skipped; otherwise "a\r\nb"
            // would get two line ends.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString oneLine(const QString& text)
{
    QString out = text;
    // Each character is replaced on its own, so "\r\n" becomes two blanks and the length stays the
    // same.
    for (QChar& c : out)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return out;
}

} // namespace dravik::mail
