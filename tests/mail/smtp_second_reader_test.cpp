// Mail sent through an SMTP server nobody in this project wrote (aiosmtpd from the distribution) and
// read back with Python's email package: what arrives is what was typed, whatever the script.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "core/session.h"
#include "mail/feedback_mail.h"
#include "mail/mail_message.h"
#include "mail/smtp_delivery.h"
#include "shell/maker_contact.h"
#include "tests/mail/fake_mail_program.h"
#include "tests/mail/form_sends.h"
#include "tests/mail/mail_test_app.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"
#include "tests/support/temp_registry.h"
#include "tests/support/test_tool.h"

namespace dravik::mail {
namespace {

// The longest line SMTP lets a message hold, without its line end.
constexpr int kMaxSmtpLine = 998;

// Starts the Python server as a child process for each test. The server prints its port as its
// first output line and writes the mails it receives to a file in the temporary directory, one
// JSON object per line, which received() reads back. A test therefore delivers first and calls
// received() afterwards.
class SecondReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mailtest::app();
        QString python;
        // The skip leaves SetUp before the server is started; TearDown still runs then, which is
        // why it looks at the process state first.
        if (const auto missing = testsupport::missingPythonModule(QStringLiteral("aiosmtpd"), &python))
            GTEST_SKIP() << missing->toStdString() << ": nothing to check the mail against";
        m_out = QString::fromStdString(m_dir.path().string()) + QStringLiteral("/received.jsonl");
        m_server.start(python, { QStringLiteral(MAIL_TEST_DIR "/smtp_second_reader.py"), m_out });
        ASSERT_TRUE(m_server.waitForStarted());
        // Python's start on a busy machine takes what it takes: the port comes, or the reader ends.
        while (!m_server.canReadLine() && m_server.state() == QProcess::Running)
            m_server.waitForReadyRead(1000);
        // If the process ended without printing a port, the line is empty, toInt() gives 0, and
        // the check below fails with the server's own error output.
        m_port = m_server.readLine().trimmed().toInt();
        ASSERT_GT(m_port, 0) << m_server.readAllStandardError().toStdString();
    }
    void TearDown() override
    {
        if (m_server.state() != QProcess::NotRunning) {
            // Waiting after the kill makes sure the process is gone before the QProcess and the
            // temporary directory are destroyed.
            m_server.kill();
            m_server.waitForFinished();
        }
    }

    // Takes the message by reference because the tests look at its header and body after sending.
    // A failure is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
    // value.
    bool deliver(CMailMessage& message)
    {
        const SmtpDeliveryResult result = deliverOverSmtp(message, QStringLiteral("127.0.0.1"), m_port);
        EXPECT_TRUE(result.sent) << result.error.toStdString();
        return result.sent;
    }
    // What the server read, one object per message.
    QList<QJsonObject> received() const
    {
        // A file that cannot be opened gives an empty list, the same as no mail received.
        // Splitting at the line ends leaves an empty last piece, which is skipped.
        QList<QJsonObject> list;
        QFile f(m_out);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.isEmpty())
                    list << QJsonDocument::fromJson(line).object();
        return list;
    }

    // Members are destroyed in reverse order, so the server process goes before the directory that
    // holds its output file.
    testsupport::TempDir m_dir;
    testsupport::TempRegistry m_registry;
    testsupport::ScriptedPrompt m_answers;
    // Built from m_answers, so it has to stay declared after it.
    PromptScope m_scope{ m_answers };
    QProcess m_server;
    QString m_out;
    int m_port = 0;
    testsupport::ProgramStateGuard m_programState;
};

TEST_F(SecondReaderTest, AFeedbackMailArrivesAsItWasTyped)
{
    // 33 characters repeated 60 times make 1980, about twice what one SMTP line may hold, so the
    // text cannot arrive whole unless it is broken up and joined again.
    const QString longLine = QStringLiteral("Zażółć gęślą jaźń 0123456789 = € ").repeated(60).left(2000);
    FeedbackDetails d;
    d.name = QStringLiteral("Łucja Söhne");
    d.company = QStringLiteral("Söhne & Łódź 株式会社");
    d.eMail = QStringLiteral("lucja@example.org");
    d.postalAddress = QStringLiteral("1 Straße\n00-001 Łódź");
    // Gathers what a mail path tends to damage: lines starting with a dot, a lone dot, blanks at a
    // line end, a literal "=", and letters of several scripts.
    d.feedback = QStringLiteral("Price 5€ in Łódź\n日本語の行：価格は五ユーロです。\n") + longLine
        + QStringLiteral("\n.\n..two dots\n.the end\t \nlast=line ");
    CMailMessage sent;
    FeedbackTransport transport;
    transport.sendSmtp = [&](CMailMessage& m) {
        const bool ok = deliver(m);
        // Copied after the delivery, so that the body the form composed can be compared with what
        // arrived.
        sent = m;
        return ok;
    };
    // The form goes by this setting, while the transport above sends to the port of the test's own
    // server.
    session().smtpServer = QStringLiteral("127.0.0.1");
    ASSERT_EQ(mailtest::feedback(d, {}, transport), FeedbackOutcome::Sent);
    EXPECT_EQ(m_answers.texts(),
        QStringList{ QStringLiteral("Your Feedback has been sent to - '") + MakerContact::load().eMail + u'\'' });

    const QList<QJsonObject> mails = received();
    ASSERT_EQ(mails.size(), 1);
    const QJsonObject& mail = mails.first();
    EXPECT_EQ(mail[u"subject"].toString(), feedbackSubject());
    EXPECT_EQ(mail[u"mime_version"].toString(), QStringLiteral("1.0"));
    EXPECT_EQ(mail[u"content_type"].toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(mail[u"charset"].toString(), QStringLiteral("utf-8"));
    EXPECT_EQ(mail[u"encoding"].toString(), QStringLiteral("quoted-printable"));
    EXPECT_EQ(mail[u"defects"].toArray().size(), 0);
    // The Python side reports line ends as LF, so the CRLFs of the sent body are converted before
    // the comparison.
    const QString body = mail[u"body"].toString();
    // The end sequence puts one empty line after the body.
    EXPECT_EQ(body, QString(sent.m_sBody).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + u'\n');
    EXPECT_TRUE(body.contains(QStringLiteral("\t ") + QString(d.feedback))) << body.left(300).toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("Company Name : \n\t") + d.company));
    EXPECT_TRUE(body.contains(QStringLiteral("\n") + longLine + QStringLiteral("\n.\n..two dots\n.the end\t \n")));
    // First the hard limit of SMTP, then the stricter 76 characters that quoted-printable sets for
    // its encoded lines.
    EXPECT_LE(mail[u"longest_line"].toInt(), kMaxSmtpLine);
    EXPECT_LE(mail[u"longest_line"].toInt(), 76) << "quoted-printable lines";
}

TEST_F(SecondReaderTest, ASubjectAndADisplayNameOutsideAsciiArriveDecoded)
{
    struct Case {
        QString subject;
        QString name;
    };
    // The second subject is too long for one encoded word and holds a character outside the basic
    // plane, which takes two UTF-16 units and must not be cut between them.
    const Case cases[] = {
        { QStringLiteral("Price 5€ in Łódź"), QStringLiteral("Łukasz Söhne") },
        { QStringLiteral("日本語の件名：プロジェクトの進捗報告と来週の予定について、価格は五ユーロ。𝄞 and more "
                         "ASCII words after the CJK to need several encoded words"),
            QStringLiteral("李小龍") },
        { QStringLiteral("Plain ASCII stays as it is"), QStringLiteral("Ann Lee") },
    };
    for (const Case& c : cases) {
        CMailMessage m;
        m.m_sFrom = QStringLiteral("me@example.org");
        m.m_sSubject = c.subject;
        m.AddRecipient(QStringLiteral("them@example.org"), c.name);
        m.m_sBody = c.subject;
        ASSERT_TRUE(deliver(m));
        EXPECT_TRUE(m.m_sHeader.startsWith(QStringLiteral("From: me@example.org\r\nTo: ")));
        // Without a Cc recipient the header line is still written, with nothing after the colon.
        EXPECT_TRUE(m.m_sHeader.contains(QStringLiteral("\r\nCc: \r\nDate: ")));
    }
    // Read once after all the deliveries: the file keeps the order of arrival, so mail i belongs
    // to case i.
    const QList<QJsonObject> mails = received();
    ASSERT_EQ(mails.size(), std::size(cases));
    for (qsizetype i = 0; i < mails.size(); ++i) {
        const QJsonObject& mail = mails[i];
        EXPECT_EQ(mail[u"subject"].toString(), cases[i].subject);
        const QJsonArray to = mail[u"to"].toArray();
        ASSERT_EQ(to.size(), 1);
        // An entry of "to" is a pair: the decoded display name first, then the address.
        EXPECT_EQ(to[0].toArray()[0].toString(), cases[i].name);
        EXPECT_EQ(to[0].toArray()[1].toString(), QStringLiteral("them@example.org"));
        // The subject serves as a body without a line end. One newline ends its line, the other is
        // the empty line from the end sequence.
        EXPECT_EQ(mail[u"body"].toString(), cases[i].subject + QStringLiteral("\n\n"));
        EXPECT_EQ(mail[u"defects"].toArray().size(), 0);
        EXPECT_LE(mail[u"longest_line"].toInt(), 76);
    }
}

// An address outside ASCII would go out as bytes the server cannot read over HELO: the form refuses it
// with a message naming the characters, and tries no other way (the mail program would say "sent").
TEST_F(SecondReaderTest, ASenderAddressOutsideAsciiIsRefusedNotSentAnotherWay)
{
    mailtest::FakeMailProgram program(0);
    FeedbackDetails d;
    // The other fields are filled with plain ASCII, so the address is what the form has to object
    // to.
    d.name = d.company = d.postalAddress = d.feedback = QStringLiteral("x");
    int smtpTries = 0;
    FeedbackTransport transport;
    transport.sendSmtp = [&](CMailMessage& m) {
        ++smtpTries;
        return deliverOverSmtp(m, QStringLiteral("127.0.0.1"), m_port).sent;
    };
    session().smtpServer = QStringLiteral("127.0.0.1");
    for (const QString& address :
        { QStringLiteral("jürgen@example.test"), QStringLiteral("ann@例え.jp"), QStringLiteral("  ℬob") }) {
        SCOPED_TRACE(address.toStdString());
        // Clears the messages of the previous address; otherwise the count of one below would fail
        // from the second round on.
        m_answers.clear();
        d.eMail = address;
        EXPECT_EQ(mailtest::feedback(d, {}, transport), FeedbackOutcome::UnsendableAddress);
        ASSERT_EQ(m_answers.texts().size(), 1);
        // The message quotes the address trimmed: the third one is typed with two leading blanks
        // and shown without them.
        EXPECT_TRUE(m_answers.texts().first().contains(u'"' + address.trimmed() + u'"'))
            << m_answers.texts().first().toStdString();
        EXPECT_TRUE(m_answers.texts().first().contains(charactersOutsideAscii(address)));
    }
    // A repeated character is named once, in the order of first appearance: 例え例 gives 例え.
    EXPECT_EQ(charactersOutsideAscii(QStringLiteral("ann@例え例.jp")), QStringLiteral("例え"));
    // Both counters cover all three addresses: neither the SMTP transport nor the mail program was
    // tried for any of them.
    EXPECT_EQ(smtpTries, 0);
    EXPECT_EQ(program.runs(), 0);

    // Below the form the connection refuses such an address too, before any command.
    CMailMessage m;
    m.m_sFrom = QStringLiteral("jürgen@example.test");
    m.AddRecipient(QStringLiteral("them@example.org"), QString());
    m.m_sBody = QStringLiteral("x");
    const SmtpDeliveryResult result = deliverOverSmtp(m, QStringLiteral("127.0.0.1"), m_port);
    EXPECT_FALSE(result.sent);
    EXPECT_EQ(result.error, QStringLiteral("Invalid address"));
    // Covers the whole test, the three refusals by the form as well as the direct delivery.
    EXPECT_TRUE(received().isEmpty());
}

} // namespace
} // namespace dravik::mail
