/*
 * Runs a blocking SMTP conversation on a worker thread while a local event loop keeps the calling
 * thread's events moving, then joins the worker and returns the result it filled in through
 * captured references.
 */
#include "mail/smtp_delivery.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <memory>

#include "mail/mail_message.h"
#include "mail/smtp_connection.h"

namespace dravik::mail {

namespace {

bool g_running = false;

} // namespace

bool smtpDeliveryRunning()
{
    return g_running;
}

SmtpDeliveryResult deliverOverSmtp(
    CMailMessage& message, const QString& server, int port, const SmtpDeadlines& deadlines)
{
    SmtpDeliveryResult result;
    if (g_running) {
        result.error = QStringLiteral("Socket Error");
        return result;
    }
    g_running = true;
    // The message is only read by the conversation, and the caller waits here until it has ended.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        CSmtpConnection connection(server, port);
        connection.setTimeout(deadlines.replyMs);
        connection.setConversationTimeout(deadlines.conversationMs);
        result.sent = connection.Connect() && connection.SendMessage(message);
        // Read before Disconnect(), a step of its own that reports through the same
        // GetLastError().
        if (!result.sent)
            result.error = connection.GetLastError();
        connection.Disconnect();
    }));
    QEventLoop loop;
    // Queued, the quit waits as an event for this thread, so a worker that ends between the check
    // below and exec() still stops the loop.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    if (QCoreApplication::instance() && !worker->isFinished())
        loop.exec();
    worker->wait();
    g_running = false;
    return result;
}

} // namespace dravik::mail
