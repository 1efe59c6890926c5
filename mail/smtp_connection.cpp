#include "mail/smtp_connection.h"

#include <QHostInfo>
#include <QTcpSocket>

#include "mail/mail_message.h"

namespace dravik::mail {

namespace {

struct ReplyRule {
    int code;
    const char* text;
};

constexpr ReplyRule kReplies[] = {
    { 250, "SMTP server error" },
    { 220, "SMTP server not available" },
    { 354, "SMTP server not ready for data" },
    { 221, "SMTP server didn't terminate session" },
};

// A reply longer than this is not a reply: the connection is treated as broken.
constexpr qsizetype kMaxReply = 64 * 1024;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The final line of a reply is "ddd" followed by a blank or nothing; "ddd-" continues it.
bool isFinalLine(const QByteArray& line)
{
    if (line.size() < 3 || !isDigit(line[0]) || !isDigit(line[1]) || !isDigit(line[2]))
        return true; // not a reply line at all: nothing more will make it one
    return line.size() == 3 || line[3] != '-';
}

} // namespace

CSmtpConnection::CSmtpConnection(const QString& server, int port)
    : m_nPort(port)
    , m_sServer(server)
{
}

CSmtpConnection::~CSmtpConnection()
{
    Disconnect();
}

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
    m_socket = std::make_unique<QTcpSocket>();
    m_pending.clear();
    m_socket->connectToHost(m_sServer, quint16(m_nPort));
    if (!m_socket->waitForConnected(m_timeoutMs)) {
        m_sError = QStringLiteral("Unable to connect to server");
        Close();
        return false;
    }
    if (!GetResponse(kConnect)) {
        m_sError = QStringLiteral("Server didn't respond.");
        Close();
        return false;
    }
    const QString host = (m_localHost.isEmpty() ? QHostInfo::localHostName() : m_localHost).left(80);
    if (!SendCommand("HELO " + OneLine(host).toLatin1() + "\r\n") || !GetResponse(kGeneric)) {
        Close();
        return false;
    }
    m_bConnected = true;
    return true;
}

bool CSmtpConnection::Disconnect()
{
    if (!m_bConnected)
        return true;
    const bool ok = SendCommand("QUIT\r\n") && GetResponse(kQuit);
    Close();
    m_bConnected = false;
    return ok;
}

void CSmtpConnection::Close()
{
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
    m_pending.clear();
}

bool CSmtpConnection::SendMessage(CMailMessage& message)
{
    if (!m_bConnected) {
        m_sError = QStringLiteral("Must be connected");
        return false;
    }
    return PrepareMessage(message) && TransmitMessage(message);
}

bool CSmtpConnection::PrepareMessage(CMailMessage& message)
{
    if (message.GetRecipientCount(kTo) == 0) {
        m_sError = QStringLiteral("No Recipients");
        return false;
    }
    // An address with a line break or an angle bracket would inject a command or a header line.
    bool safe = CMailMessage::IsSafeAddress(message.m_sFrom);
    for (int kind : { kTo, kCc, kBcc })
        for (int i = 0; safe && i < message.GetRecipientCount(kind); ++i) {
            QString address, name;
            message.GetRecipient(address, name, i, kind);
            safe = CMailMessage::IsSafeAddress(address);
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
    if (!SendCommand("MAIL From: <" + message.m_sFrom.toLatin1() + ">\r\n") || !GetResponse(kGeneric))
        return false;
    for (int kind : { kTo, kCc, kBcc })
        for (int i = 0; i < message.GetRecipientCount(kind); ++i) {
            QString address, name;
            message.GetRecipient(address, name, i, kind);
            if (!SendCommand("RCPT TO: <" + address.toLatin1() + ">\r\n"))
                return false;
            // A refused recipient does not stop the others; a broken connection does.
            if (!GetResponse(kGeneric) && m_sError == QStringLiteral("Socket Error"))
                return false;
        }
    if (!SendCommand("DATA\r\n") || !GetResponse(kData))
        return false;
    if (!SendCommand(message.m_sHeader.toLatin1()) || !SendCommand(StuffDots(message.m_sBody.toLatin1()))
        || !SendCommand("\r\n.\r\n"))
        return false;
    return GetResponse(kGeneric);
}

QByteArray CSmtpConnection::StuffDots(const QByteArray& body)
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

bool CSmtpConnection::SendCommand(const QByteArray& bytes)
{
    if (!m_socket)
        return false;
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = m_socket->write(bytes.constData() + written, bytes.size() - written);
        if (n < 0) {
            m_sError = QStringLiteral("Socket Error");
            return false;
        }
        written += n;
    }
    while (m_socket->bytesToWrite() > 0)
        if (!m_socket->waitForBytesWritten(m_timeoutMs)) {
            m_sError = QStringLiteral("Socket Error");
            return false;
        }
    return true;
}

bool CSmtpConnection::ReadLine(QByteArray& line)
{
    for (;;) {
        const qsizetype lf = m_pending.indexOf('\n');
        if (lf >= 0) {
            line = m_pending.left(lf);
            if (line.endsWith('\r'))
                line.chop(1);
            m_pending.remove(0, lf + 1);
            return true;
        }
        if (m_pending.size() > kMaxReply || !m_socket || !m_socket->waitForReadyRead(m_timeoutMs))
            return false;
        m_pending += m_socket->readAll();
    }
}

bool CSmtpConnection::GetResponse(int index)
{
    // A reply may arrive in pieces and span several lines: gather up to its final line.
    QByteArray line;
    QByteArray first;
    do {
        if (!ReadLine(line)) {
            m_sError = QStringLiteral("Socket Error");
            return false;
        }
        if (first.isEmpty())
            first = line;
    } while (!isFinalLine(line));
    int code = 0;
    if (first.size() >= 3 && isDigit(first[0]) && isDigit(first[1]) && isDigit(first[2]))
        code = (first[0] - '0') * 100 + (first[1] - '0') * 10 + (first[2] - '0');
    const ReplyRule& rule = kReplies[index];
    if (code == rule.code)
        return true;
    m_sError = QStringLiteral("%1:%2").arg(code).arg(QLatin1String(rule.text));
    return false;
}

} // namespace dravik::mail
