/*
 * Holds scripted SMTP conversations with an SmtpSink on the loopback address and checks the bytes
 * the sink received and the error text the connection keeps. A sink gets its replies up front, in
 * the order the dialogue asks for them: greeting, HELO, the commands of the message, QUIT.
 * SinkConnection fixes the HELO name and the timeout, so the expected bytes stay constant. The
 * slow-server tests script pauses instead, and use a clock and a responsiveness probe to show that
 * the wait ends at a deadline and does not block the caller.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimeZone>
#include <QTimer>

#include "mail/mail_message.h"
#include "mail/smtp_connection.h"
#include "mail/smtp_delivery.h"
#include "tests/mail/mail_test_app.h"
#include "tests/mail/responsiveness_probe.h"
#include "tests/support/smtp_sink.h"

namespace dravik::mail {
namespace {

using testsupport::SmtpReply;
using testsupport::SmtpSink;

// A connection to the sink that says HELO with a fixed name and gives up waiting soon.
struct SinkConnection : CSmtpConnection {
    // The port comes from the sink, so the sink has to be built before the connection.
    explicit SinkConnection(const SmtpSink& sink)
        : CSmtpConnection(QStringLiteral("127.0.0.1"), sink.port())
    {
        mailtest::app();
        setLocalHostName(QStringLiteral("client.test"));
        // Milliseconds. Tests that wait for a silent or slow server set their own value before
        // Connect.
        setTimeout(1500);
    }
};

TEST(SmtpConnection, SendsTheWholeDialogueByteForByte)
{
    // Nine replies for nine steps: greeting, HELO, MAIL, three RCPT, DATA, end of message, QUIT.
    // The split replies cut a line between CR and LF and a code between its digits, so a reply has
    // to be put together from several reads.
    SmtpSink sink({
        SmtpReply::line("220 sink ready"),
        SmtpReply::split({ "250-sink greets client.test\r\n", "250-PIPELINING\r", "\n250 OK\r\n" }),
        SmtpReply::line("250 sender ok"),
        SmtpReply::line("250 to ok"),
        SmtpReply::line("550 no such user"),
        SmtpReply::line("250 bcc ok"),
        SmtpReply::split({ "35", "4 go", " ahead\r\n" }),
        SmtpReply::line("250 queued"),
        SmtpReply::line("221 bye"),
    });
    SinkConnection c(sink);
    ASSERT_TRUE(c.Connect()) << c.GetLastError().toStdString();
    CMailMessage m;
    // A fixed clock at offset zero makes the Date header a constant that can be compared byte for
    // byte.
    m.m_clock = [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3), QTimeZone(0)); };
    m.m_sFrom = QStringLiteral("me@here.org");
    m.m_sSubject = QStringLiteral("Hi");
    m.AddRecipient(QStringLiteral("to@x.org"), QStringLiteral("To"));
    // This is the recipient that gets the 550. SendMessage still succeeds, and the Cc header still
    // names the address.
    m.AddRecipient(QStringLiteral("nobody@x.org"), QString(), kCc);
    // The Bcc address shows up in a RCPT command but in no header line.
    m.AddRecipient(QStringLiteral("bcc@x.org"), QString(), kBcc);
    // Two of the three lines start with a dot and arrive with it doubled. The bare LF after ".x"
    // goes out as CRLF, and "last", which has no line end, gets one before the end sequence.
    m.m_sBody = QStringLiteral(".\r\n.x\nlast");
    EXPECT_TRUE(c.SendMessage(m)) << c.GetLastError().toStdString();
    EXPECT_TRUE(c.Disconnect());
    // Read after Disconnect, so that QUIT is part of what the sink has received.
    EXPECT_EQ(sink.received(),
        "HELO client.test\r\n"
        "MAIL From: <me@here.org>\r\n"
        "RCPT TO: <to@x.org>\r\n"
        "RCPT TO: <nobody@x.org>\r\n"
        "RCPT TO: <bcc@x.org>\r\n"
        "DATA\r\n"
        "From: me@here.org\r\n"
        "To: To<to@x.org>\r\n"
        "Cc: <nobody@x.org>\r\n"
        "Date: Thu, 05 Mar 2026 09:07:03 +0000\r\n"
        "Subject: Hi\r\n"
        "X-Mailer: Nelt Mail\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: text/plain; charset=UTF-8\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n"
        "\r\n"
        "..\r\n"
        "..x\r\n"
        "last\r\n"
        "\r\n.\r\n"
        "QUIT\r\n");
}

struct ConnectCase {
    const char* name;
    std::vector<SmtpReply> replies;
    const char* error;
};

TEST(SmtpConnection, ConnectFailuresSayWhy)
{
    // A refused greeting and a silent server give the same text, while a refused HELO puts the
    // server's code in front: 500 becomes "500:SMTP server error".
    const ConnectCase cases[] = {
        { "greeting refused", { SmtpReply::line("421 busy") }, "Server didn't respond." },
        { "HELO refused", { SmtpReply::line("220 ok"), SmtpReply::line("500 what") }, "500:SMTP server error" },
        { "silent after greeting", { SmtpReply::line("220 ok"), SmtpReply::silent() }, "Socket Error" },
        { "silent server", { SmtpReply::silent() }, "Server didn't respond." },
    };
    for (const ConnectCase& k : cases) {
        SmtpSink sink(k.replies);
        SinkConnection c(sink);
        // Replaces the 1500 ms of SinkConnection, since two of the cases wait until the timeout
        // runs out.
        c.setTimeout(300);
        EXPECT_FALSE(c.Connect()) << k.name;
        EXPECT_EQ(c.GetLastError().toStdString(), k.error) << k.name;
        EXPECT_TRUE(c.Disconnect()) << k.name << ": a connection that never came up quits at once";
    }
}

TEST(SmtpConnection, OnlyBccIsNoRecipientsAndSendsNothing)
{
    // There is no reply for MAIL or RCPT: the message has to be refused before the first of its
    // commands.
    SmtpSink sink({ SmtpReply::line("220 ok"), SmtpReply::line("250 ok"), SmtpReply::line("221 bye") });
    SinkConnection c(sink);
    ASSERT_TRUE(c.Connect());
    CMailMessage m;
    m.AddRecipient(QStringLiteral("b@x"), QString(), kBcc);
    EXPECT_FALSE(c.SendMessage(m));
    EXPECT_EQ(c.GetLastError(), QStringLiteral("No Recipients"));
    c.Disconnect();
    // HELO and QUIT alone prove that the refusal cost the server nothing and left the connection
    // usable for a proper goodbye.
    EXPECT_EQ(sink.received(), "HELO client.test\r\nQUIT\r\n");
}

TEST(SmtpConnection, AnAddressThatWouldInjectACommandIsRefusedBeforeSending)
{
    SmtpSink sink({ SmtpReply::line("220 ok"), SmtpReply::line("250 ok"), SmtpReply::line("221 bye") });
    SinkConnection c(sink);
    ASSERT_TRUE(c.Connect());
    CMailMessage m;
    // The ">" and CRLF would end the MAIL command early and turn the rest of the address into a
    // RCPT line of its own.
    m.m_sFrom = QStringLiteral("me@x>\r\nRCPT TO: <victim@y");
    m.AddRecipient(QStringLiteral("a@x"), QString());
    EXPECT_FALSE(c.SendMessage(m));
    c.Disconnect();
    EXPECT_EQ(sink.received(), "HELO client.test\r\nQUIT\r\n");
}

TEST(SmtpConnection, NotConnectedMustBeConnected)
{
    // Connect is never called, so nothing has to listen on this port.
    CSmtpConnection c(QStringLiteral("127.0.0.1"), 1);
    CMailMessage m;
    EXPECT_FALSE(c.SendMessage(m));
    EXPECT_EQ(c.GetLastError(), QStringLiteral("Must be connected"));
}

// A server that trickles: the same reply, one piece after another with a pause before each.
SmtpReply trickle(const std::string& piece, int count, int pauseMs)
{
    // The whole reply takes count times pauseMs: 100 pieces with 400 ms before each last 40 s.
    return { std::vector<std::string>(count, piece), std::chrono::milliseconds(pauseMs) };
}

struct SlowCase {
    const char* name;
    std::vector<SmtpReply> replies;
    const char* error;
};

TEST(SmtpConnection, ASlowServerIsEndedByTheDeadlines)
{
    // 600 ms is within the 1000 ms allowed for one reply, but three of them make 1800 ms, past the
    // 1500 ms allowed for the conversation.
    const SmtpReply late = { { "250 ok\r\n" }, std::chrono::milliseconds(600) };
    // In the first case each pause is shorter than the reply timeout, yet no complete line arrives
    // within it. The deadline therefore has to cover the reply as a whole and must not start again
    // with each byte.
    const SlowCase cases[] = {
        { "one byte every 400 ms", { trickle("2", 100, 400) }, "Server didn't respond." },
        { "endless continuation lines", { trickle("220-wait\r\n", 100000, 0) }, "Server didn't respond." },
        { "continuation lines, each in time", { SmtpReply::line("220 ok"), trickle("250-wait\r\n", 1000, 300) },
            "Socket Error" },
        { "every reply in time, the whole too long",
            { { { "220 ok\r\n" }, std::chrono::milliseconds(600) }, late, late, late, late, late }, "Socket Error" },
    };
    for (const SlowCase& k : cases) {
        SmtpSink sink(k.replies);
        SinkConnection c(sink);
        c.setTimeout(1000);
        c.setConversationTimeout(1500);
        QElapsedTimer clock;
        clock.start();
        CMailMessage m;
        m.AddRecipient(QStringLiteral("a@x"), QString());
        // SendMessage runs only if Connect succeeded, so a case may fail in either of them and the
        // error text tells which wait was cut off.
        EXPECT_FALSE(c.Connect() && c.SendMessage(m)) << k.name;
        // Comes before the error is read, so Disconnect must leave the text of the first failure
        // in place.
        c.Disconnect();
        EXPECT_EQ(c.GetLastError().toStdString(), k.error) << k.name;
        // The deadlines' error, long before the slow servers would have ended (40 s and more).
        EXPECT_LT(clock.elapsed(), 20000) << k.name;
    }
}

TEST(SmtpConnection, TheWindowStaysResponsiveWhileAServerTrickles)
{
    mailtest::app();
    SmtpSink sink({ SmtpReply::line("220 ok"), trickle("250-still here\r\n", 1000, 200) });
    CMailMessage m;
    m.AddRecipient(QStringLiteral("a@x"), QString());
    // Built before the delivery so that its timer is already running. With no condition given, it
    // counts each tick.
    mailtest::ResponsivenessProbe probe;
    QElapsedTimer clock;
    clock.start();
    const SmtpDeliveryResult result
        = deliverOverSmtp(m, QStringLiteral("127.0.0.1"), sink.port(), SmtpDeadlines{ 1000, 1500 });
    EXPECT_FALSE(result.sent);
    EXPECT_EQ(result.error, QStringLiteral("Socket Error"));
    // Never before the reply deadline; far from the 200 s the server would trickle on for.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 20000);
    probe.stop();
    // At one tick every 10 ms, a wait of about a second offers far more than five answers, which
    // leaves room for a busy machine. A blocked thread would give none.
    EXPECT_TRUE(probe.answeredWhileWaiting(5))
        << "the caller's events kept flowing: " << probe.answers() << " answers, the longest gap " << probe.longest()
        << " ms of " << probe.spanned() << " ms";
}

TEST(SmtpConnection, DotStuffingCoversEveryLine)
{
    // The receiver strips one leading dot from a line, so a line that starts with a dot gets one
    // more: "..b" becomes "...b", while "a" stays as it is.
    EXPECT_EQ(CSmtpConnection::stuffDots(".\r\na\r\n..b\r\n.\r\n"), QByteArray("..\r\na\r\n...b\r\n..\r\n"));
}

} // namespace
} // namespace dravik::mail
