/*
 * Speaks SMTP over a blocking socket: Connect opens the session and greets the server, SendMessage
 * checks and transmits one mail, Disconnect says goodbye. Each command goes out through
 * sendCommand and its reply is judged by GetResponse, which leaves the reason for a failure in
 * m_sError. Every wait is bounded both by a step timeout and by one deadline for the whole
 * conversation, set in Connect.
 */
#include "mail/smtp_connection.h"

#include <QHostInfo>
#include <QTcpSocket>

#include "mail/mail_message.h"
#include "mail/smtp_reply_reader.h"

namespace dravik::mail {

namespace {

struct ReplyRule {
    int code;
    const char* text;
};

// GetResponse uses its argument as an index into this table, so the rows must stay in the order of
// the constants kGeneric, kConnect, kData and kQuit.
constexpr ReplyRule kReplies[] = {
    { 250, "SMTP server error" },
    { 220, "SMTP server not available" },
    { 354, "SMTP server not ready for data" },
    { 221, "SMTP server didn't terminate session" },
};

// Read no more than this at a time, so the reader's buffer stays within its caps.
constexpr qint64 kReadChunk = 4096;

} // namespace

CSmtpConnection::CSmtpConnection(const QString& server, int port)
    : m_nPort(port)
    , m_sServer(server)
{
}

// A session still open is ended with QUIT, so destruction may block until the server replies or
// the deadline passes.
CSmtpConnection::~CSmtpConnection()
{
    Disconnect();
}

// A null name leaves both server and port unchanged. The new values are used by the next Connect
// that opens a socket, not by a session already open.
void CSmtpConnection::SetServer(const QString& server, int port)
{
    if (server.isNull())
        return;
    m_sServer = server;
    m_nPort = port;
}

bool CSmtpConnection::Connect()
{
    if (m_bConnected)
        return true;
    // Started once per session and not renewed by later commands, so several messages sent over
    // one connection share this time.
    m_conversation = QDeadlineTimer(m_conversationMs);
    m_socket = std::make_unique<QTcpSocket>();
    m_reader = std::make_unique<SmtpReplyReader>();
    m_socket->connectToHost(m_sServer, quint16(m_nPort));
    if (!m_socket->waitForConnected(int(stepDeadline().remainingTime()))) {
        m_sError = QStringLiteral("Unable to connect to server");
        Close();
        return false;
    }
    if (!GetResponse(kConnect)) {
        m_sError = QStringLiteral("Server didn't respond.");
        Close();
        return false;
    }
    // A host name set by the caller wins over the machine's own; either is cut to 80 characters to
    // keep the HELO line short.
    const QString host = (m_localHost.isEmpty() ? QHostInfo::localHostName() : m_localHost).left(80);
    if (!sendCommand("HELO " + oneLine(host).toLatin1() + "\r\n") || !GetResponse(kGeneric)) {
        Close();
        return false;
    }
    m_bConnected = true;
    return true;
}

// Returns true if there was nothing to end or the server answered QUIT with 221. The socket is
// closed and the flag lowered whatever the answer.
bool CSmtpConnection::Disconnect()
{
    if (!m_bConnected)
        return true;
    const bool ok = sendCommand("QUIT\r\n") && GetResponse(kQuit);
    Close();
    m_bConnected = false;
    return ok;
}

// abort drops the connection at once and discards unsent bytes. The reader goes too, so leftovers
// of this session can't be taken for replies in the next.
void CSmtpConnection::Close()
{
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
    m_reader.reset();
}

// The earlier of the two limits: a 30 second step with 10 seconds of conversation left gets 10.
QDeadlineTimer CSmtpConnection::stepDeadline() const
{
    const QDeadlineTimer step(m_timeoutMs);
    return step.deadline() < m_conversation.deadline() ? step : m_conversation;
}

bool CSmtpConnection::SendMessage(CMailMessage& message)
{
    if (!m_bConnected) {
        m_sError = QStringLiteral("Must be connected");
        return false;
    }
    return PrepareMessage(message) && TransmitMessage(message);
}

// Checks the sender and all three recipient lists before formatting, so a rejected message puts
// nothing on the wire. At least one To recipient is needed; Cc or Bcc alone won't do.
bool CSmtpConnection::PrepareMessage(CMailMessage& message)
{
    if (message.GetRecipientCount(kTo) == 0) {
        m_sError = QStringLiteral("No Recipients");
        return false;
    }
    // An address with a line break or an angle bracket would inject a command or a header line.
    bool safe = CMailMessage::isSafeAddress(message.m_sFrom);
    for (int kind : { kTo, kCc, kBcc })
        for (int i = 0; safe && i < message.GetRecipientCount(kind); ++i) {
            QString address, name;
            message.GetRecipient(address, name, i, kind);
            safe = CMailMessage::isSafeAddress(address);
        }
    if (!safe) {
        m_sError = QStringLiteral("Invalid address");
        return false;
    }
    message.FormatMessage();
    return true;
}

bool CSmtpConnection::TransmitMessage(CMailMessage& message)
{
    if (!m_bConnected) {
        m_sError = QStringLiteral("Must be connected");
        return false;
    }
    // The protocol fixes the order: sender, recipients, then DATA, each answered before the next
    // is sent.
    if (!sendCommand("MAIL From: <" + message.m_sFrom.toLatin1() + ">\r\n") || !GetResponse(kGeneric))
        return false;
    for (int kind : { kTo, kCc, kBcc })
        for (int i = 0; i < message.GetRecipientCount(kind); ++i) {
            QString address, name;
            message.GetRecipient(address, name, i, kind);
            if (!sendCommand("RCPT TO: <" + address.toLatin1() + ">\r\n"))
                return false;
            // A refused recipient does not stop the others; a broken connection does.
            if (!GetResponse(kGeneric) && m_sError == QStringLiteral("Socket Error"))
                return false;
        }
    if (!sendCommand("DATA\r\n") || !GetResponse(kData))
        return false;
    // The header is plain ASCII and the body quoted-printable, so any text arrives whole.
    if (!sendCommand(message.m_sHeader.toUtf8()) || !sendCommand(stuffDots(message.transferBody()))
        || !sendCommand("\r\n.\r\n"))
        return false;
    // The reply to the closing dot is the server's word on the whole message; until it says 250
    // the mail does not count as sent.
    return GetResponse(kGeneric);
}

// A line holding a single dot would end the message early, so a dot at a line start is doubled and
// the receiver strips it: ".a\nb.c" becomes "..a\nb.c".
QByteArray CSmtpConnection::stuffDots(const QByteArray& body)
{
    QByteArray out;
    out.reserve(body.size() + 16);
    bool lineStart = true;
    for (char c : body) {
        if (lineStart && c == '.')
            out += '.';
        out += c;
        lineStart = c == '\n';
    }
    return out;
}

bool CSmtpConnection::sendCommand(const QByteArray& bytes)
{
    if (!m_socket)
        return false;
    const QDeadlineTimer deadline = stepDeadline();
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = m_socket->write(bytes.constData() + written, bytes.size() - written);
        if (n < 0) {
            m_sError = QStringLiteral("Socket Error");
            return false;
        }
        written += n;
    }
    // write only queues the bytes; this loop waits until they have left, with one deadline for the
    // whole command rather than one per round.
    while (m_socket->bytesToWrite() > 0)
        if (deadline.hasExpired() || !m_socket->waitForBytesWritten(int(deadline.remainingTime()))) {
            m_sError = QStringLiteral("Socket Error");
            Close();
            return false;
        }
    return true;
}

bool CSmtpConnection::GetResponse(int index)
{
    // A reply may arrive in pieces and span several lines: gather it whole, within the reply's own
    // deadline, the conversation's and the reader's caps. A server past any of them is broken off.
    const QDeadlineTimer deadline = stepDeadline();
    // With no reader the status is set to an error, so the loop that uses m_socket is skipped.
    SmtpReplyReader::Status status = m_reader ? m_reader->next() : SmtpReplyReader::Status::TooLong;
    while (status == SmtpReplyReader::Status::NeedMore) {
        if (m_socket->bytesAvailable() == 0
            && (deadline.hasExpired() || !m_socket->waitForReadyRead(int(deadline.remainingTime()))))
            break;
        // Bytes already received are taken without waiting, even past the deadline; the wait
        // applies only when none are there.
        m_reader->append(m_socket->read(kReadChunk));
        status = m_reader->next();
    }
    if (status != SmtpReplyReader::Status::Reply) {
        // TransmitMessage compares m_sError with this exact text to tell a broken connection from
        // a refused recipient, so both places must change together.
        m_sError = QStringLiteral("Socket Error");
        Close();
        return false;
    }
    const int code = m_reader->code();
    const ReplyRule& rule = kReplies[index];
    if (code == rule.code)
        return true;
    // An unexpected code leaves the connection open, so the caller may go on. A 550 to RCPT gives
    // "550:SMTP server error".
    m_sError = QStringLiteral("%1:%2").arg(code).arg(QLatin1String(rule.text));
    return false;
}

} // namespace dravik::mail
