#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace dravik::mail {

struct MailRecipient {
    QString address;
    QString name;

    friend bool operator==(const MailRecipient&, const MailRecipient&) = default;
};

enum RecipientKind {
    kTo = 0,
    kCc = 1,
    kBcc = 2
};

// An Internet mail message: sender, subject, body and three recipient lists, and the header built from
// them just before sending. Subclasses may replace the header and body steps.
class CMailMessage {
public:
    CMailMessage();
    virtual ~CMailMessage() = default;

    QString m_sFrom;
    QString m_sSubject;
    QString m_sMailerName;
    QString m_sHeader;
    QDateTime m_tDateTime;
    QString m_sBody;

    // Where the Date line's time comes from; tests fix it.
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };

    bool AddRecipient(const QString& address, const QString& name, int kind = kTo);
    // Items are separated by ";", and line breaks separate like ";" so that none reaches a header.
    // "name <address>" or a bare address; false at the first malformed item (earlier ones stay).
    bool AddRecipients(const QString& list, int kind = kTo);
    int GetRecipientCount(int kind) const;
    bool GetRecipient(QString& address, QString& name, int index, int kind = kTo) const;

    void FormatMessage();
    // The body as it travels: UTF-8 in quoted-printable form, every line within 76 characters.
    QByteArray transferBody() const;

    // An address that could change the shape of a header or an SMTP command, or that is not plain
    // ASCII, is refused before sending.
    static bool isSafeAddress(const QString& address);

protected:
    virtual void PrepareHeader();
    virtual void PrepareBody();
    virtual void EndHeader();
    virtual void StartHeader();
    virtual void AddHeaderLine(const QString& line);

private:
    const QList<MailRecipient>* list(int kind) const;
    QList<MailRecipient> m_to;
    QList<MailRecipient> m_cc;
    QList<MailRecipient> m_bcc;
};

// The Date header's value: English names, four-digit year, numeric zone.
QString formatMailDate(const QDateTime& time);
// Every line end (CRLF, bare LF, bare CR) as CRLF.
QString normalizeLineEnds(const QString& text);
// Line breaks as blanks, for a text that goes into one header line.
QString oneLine(const QString& text);

} // namespace dravik::mail
