#pragma once

#include <QString>

namespace dravik::mail {

class CMailMessage;

// How long an SMTP server may take: over one reply, and over the whole conversation.
struct SmtpDeadlines {
    int replyMs = 30000;
    int conversationMs = 120000;
};

struct SmtpDeliveryResult {
    bool sent = false;
    QString error; // the connection's last error when not sent
};

// Connects to the server, sends the message and says goodbye, on a thread of its own: the caller's
// thread keeps handling its events (the window stays responsive) until the conversation has ended,
// which the deadlines bound. Only one delivery runs at a time; the caller shows the wait itself.
SmtpDeliveryResult deliverOverSmtp(
    CMailMessage& message, const QString& server, int port, const SmtpDeadlines& deadlines = {});

// Whether a delivery is under way (a window may be asked to send again meanwhile).
bool smtpDeliveryRunning();

} // namespace dravik::mail
