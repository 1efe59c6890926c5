/*
 * Checks how CMailMessage takes in recipients, builds its header and normalises its body, and how
 * a mail date is written. The tests either parse a list with AddRecipients and read it back by
 * kind and index, or set the public fields, call FormatMessage and compare m_sHeader and m_sBody,
 * which that call fills or rewrites in place. No message is shared between tests.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "mail/mail_message.h"

namespace dravik::mail {
namespace {

TEST(MailMessage, AddRecipientsKeepsBlanksAndSplitsAtSemicolons)
{
    CMailMessage m;
    EXPECT_TRUE(m.AddRecipients(QStringLiteral("Ann Lee <ann@x.org>; bob@y.org")));
    ASSERT_EQ(m.GetRecipientCount(kTo), 2);
    QString address, name;
    ASSERT_TRUE(m.GetRecipient(address, name, 0));
    EXPECT_EQ(address, QStringLiteral("ann@x.org"));
    // Blanks stay as typed: the name is all the text before the bracket, and the second address
    // below keeps the blank that followed the semicolon.
    EXPECT_EQ(name, QStringLiteral("Ann Lee "));
    ASSERT_TRUE(m.GetRecipient(address, name, 1));
    EXPECT_EQ(address, QStringLiteral(" bob@y.org"));
    EXPECT_EQ(name, QString());
    EXPECT_FALSE(m.GetRecipient(address, name, 2));
    EXPECT_FALSE(m.GetRecipient(address, name, -1));
}

TEST(MailMessage, MalformedItemStopsAndKeepsEarlierOnes)
{
    // The first list closes a bracket before opening one, the second never closes it. Both calls
    // return false, yet a@x, parsed before the bad item, stays.
    for (const char* list : { "a@x;b >c@y<", "a@x;Bob <c@y" }) {
        CMailMessage m;
        EXPECT_FALSE(m.AddRecipients(QString::fromLatin1(list), kCc)) << list;
        EXPECT_EQ(m.GetRecipientCount(kCc), 1) << list;
    }
}

TEST(MailMessage, LineBreaksSeparateLikeSemicolons)
{
    CMailMessage m;
    // The \r\n pair gives no empty recipient between its two characters, so the count is three and
    // not four.
    EXPECT_TRUE(m.AddRecipients(QStringLiteral("a@x\r\nb@y\nc@z"), kBcc));
    EXPECT_EQ(m.GetRecipientCount(kBcc), 3);
    EXPECT_EQ(m.GetRecipientCount(7), 0);
}

TEST(MailMessage, HeaderIsByteExactWithAFixedClock)
{
    CMailMessage m;
    m.m_clock = [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3), QTimeZone(3600)); };
    m.m_sFrom = QStringLiteral("me@here.org");
    // The \r and the \n become one blank each, which keeps the rest of the text inside the Subject
    // line instead of starting a header line of its own.
    m.m_sSubject = QStringLiteral("Weekly\r\nBcc: evil@x");
    m.AddRecipient(QStringLiteral("ann@x.org"), QString());
    m.AddRecipient(QStringLiteral("bob@y.org"), QStringLiteral("Bob"));
    // A kBcc recipient must not show up in the header, while the Cc line is written even though it
    // has no recipients.
    m.AddRecipient(QStringLiteral("hidden@z.org"), QString(), kBcc);
    m.m_sBody = QStringLiteral("one\ntwo\rthree");
    m.FormatMessage();
    EXPECT_EQ(m.m_sHeader,
        QStringLiteral("From: me@here.org\r\n"
                       "To: <ann@x.org>,Bob<bob@y.org>\r\n"
                       "Cc: \r\n"
                       "Date: Thu, 05 Mar 2026 09:07:03 +0100\r\n"
                       "Subject: Weekly  Bcc: evil@x\r\n"
                       "X-Mailer: Nelt Mail\r\n"
                       "MIME-Version: 1.0\r\n"
                       "Content-Type: text/plain; charset=UTF-8\r\n"
                       "Content-Transfer-Encoding: quoted-printable\r\n"
                       "\r\n"));
    EXPECT_EQ(m.m_sBody, QStringLiteral("one\r\ntwo\r\nthree\r\n"));
    m.FormatMessage();
    EXPECT_EQ(m.m_sBody, QStringLiteral("one\r\ntwo\r\nthree\r\n")) << "formatting twice adds no second line end";
}

TEST(MailMessage, EmptyBodyBecomesOneLineEnd)
{
    CMailMessage m;
    m.FormatMessage();
    EXPECT_EQ(m.m_sBody, QStringLiteral("\r\n"));
}

TEST(MailMessage, DateUsesEnglishNamesAndNumericZone)
{
    // The offset is -19800 seconds, five and a half hours, so the zone reads -0530.
    EXPECT_EQ(formatMailDate(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59), QTimeZone(-5 * 3600 - 1800))),
        QStringLiteral("Mon, 14 Dec 2026 23:59:59 -0530"));
}

TEST(MailMessage, UnsafeAddresses)
{
    EXPECT_TRUE(CMailMessage::isSafeAddress(QStringLiteral("a.b@c.org")));
    for (const char* bad :
        { "a@b\r\nRCPT TO: <x>", "a@b\n", "<a@b", "a@b>", "j\u00fcrgen@example.test", "a@\u4f8b.jp" })
        EXPECT_FALSE(CMailMessage::isSafeAddress(QString::fromUtf8(bad))) << bad;
}

} // namespace
} // namespace dravik::mail
