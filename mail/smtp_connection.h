#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <memory>

class QTcpSocket;

namespace dravik::mail {

class CMailMessage;
class SmtpReplyReader;

// Sends mail messages to an SMTP server over one blocking TCP connection (HELO, MAIL, RCPT, DATA,
// QUIT). Every step reports through its result and GetLastError(); nothing is shown to the user.
// Being blocking, it belongs off the user-interface thread (see SmtpDelivery). A server can hold it
// no longer than its deadlines: one for each reply and one for the whole conversation.
class CSmtpConnection {
public:
    CSmtpConnection(const QString& server, int port = 25);
    virtual ~CSmtpConnection();
    CSmtpConnection(const CSmtpConnection&) = delete;
    CSmtpConnection& operator=(const CSmtpConnection&) = delete;

    bool Connect();
    bool Disconnect();
    bool SendMessage(CMailMessage& message);
    void SetServer(const QString& server, int port);
    QString GetLastError() const { return m_sError; }

    // How long the server may take over one reply (or to take one command) before the step fails
    // with "Socket Error".
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // How long the whole conversation may take, from Connect to the end of Disconnect.
    void setConversationTimeout(int milliseconds) { m_conversationMs = milliseconds; }
    // The name sent with HELO; the machine's host name unless a caller sets one.
    void setLocalHostName(const QString& name) { m_localHost = name; }

    // The body with every line that starts with "." given one more in front.
    static QByteArray stuffDots(const QByteArray& body);

protected:
    virtual bool PrepareMessage(CMailMessage& message);
    virtual bool TransmitMessage(CMailMessage& message);

private:
    enum Reply {
        kGeneric = 0,
        kConnect = 1,
        kData = 2,
        kQuit = 3
    };
    bool GetResponse(int index);
    bool sendCommand(const QByteArray& bytes);
    // The sooner of a step's own deadline and the conversation's.
    QDeadlineTimer stepDeadline() const;
    void Close();

    QString m_sError = QStringLiteral("OK");
    bool m_bConnected = false;
    int m_nPort = 25;
    QString m_sServer;
    QString m_localHost;
    int m_timeoutMs = 30000;
    int m_conversationMs = 120000;
    QDeadlineTimer m_conversation{ QDeadlineTimer::Forever };
    std::unique_ptr<QTcpSocket> m_socket;
    std::unique_ptr<SmtpReplyReader> m_reader;
};

} // namespace dravik::mail
