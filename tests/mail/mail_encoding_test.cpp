/*
 * Checks how outgoing mail is made fit for transport: quoted-printable for the body, encoded words
 * for header text, and the finished header and body of a message. Expected values are exact bytes
 * where the input is short; for long input the tests check the line limits and that nothing is
 * split or lost.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QTimeZone>

#include "mail/mail_encoding.h"
#include "mail/mail_message.h"

namespace dravik::mail {
namespace {

using namespace mailencoding;

TEST(MailEncoding, QuotedPrintableTable)
{
    // Blanks and tabs are escaped just before a line end. A line may hold 76 characters including
    // the "=" of a soft break, so 100 letters break after 75, while exactly 76 need no break. An
    // escape is never divided: after 75 letters "=3D" moves to the next line whole.
    const std::pair<QByteArray, QByteArray> cases[] = {
        { "plain\r\n", "plain\r\n" },
        { "a=b", "a=3Db" },
        { "trailing \r\ntab\t\r\n", "trailing=20\r\ntab=09\r\n" },
        { "mid blank stays", "mid blank stays" },
        { QStringLiteral("5€ Ł").toUtf8(), "5=E2=82=AC =C5=81" },
        { ".\r\n..x\r\n", ".\r\n..x\r\n" }, // the dots are SMTP's affair
        { QByteArray(100, 'x'), QByteArray(75, 'x') + "=\r\n" + QByteArray(25, 'x') },
        { QByteArray(76, 'x'), QByteArray(76, 'x') },
        { QByteArray(75, 'x') + '=', QByteArray(75, 'x') + "=\r\n=3D" },
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(quotedPrintable(in), out) << in.left(40).toStdString();
}

TEST(MailEncoding, NoQuotedPrintableLineIsLongerThan76NorSplitsAnEscape)
{
    // Mixes multi-byte letters, "=" and tabs so that escapes meet the line limit at many offsets;
    // the last tab stands right before a line end.
    const QByteArray text = (QStringLiteral("Zażółć gęślą jaźń €=\t").repeated(100) + QStringLiteral("\r\n.")).toUtf8();
    const QByteArray encoded = quotedPrintable(text);
    for (const QByteArray& line : encoded.split('\n')) {
        const QByteArray bare = line.endsWith('\r') ? line.chopped(1) : line;
        EXPECT_LE(bare.size(), kMaxEncodedLine);
        const qsizetype eq = bare.lastIndexOf('=');
        // The last "=" is either a soft break at the end or has two characters behind it. In a
        // line of 76, one at index 73 passes and one at index 74 fails.
        EXPECT_TRUE(eq < 0 || eq == bare.size() - 1 || eq + 2 < bare.size()) << bare.toStdString();
    }
}

// The 9 is the room already taken on the first line, the length of "Subject: ". Plain ASCII comes
// back unchanged.
TEST(MailEncoding, HeaderTextIsEncodedWordsOnlyOutsideAscii)
{
    EXPECT_EQ(headerText(QStringLiteral("Tembrel Nolvas Edition 3.0 - Feedback mail"), 9),
        QStringLiteral("Tembrel Nolvas Edition 3.0 - Feedback mail"));
    EXPECT_EQ(headerText(QStringLiteral("Söhne"), 9), QStringLiteral("=?UTF-8?B?U8O2aG5l?="));
    const QString subject = QStringLiteral("日本語の件名：進捗報告と来週の予定、𝄞 価格は五ユーロ。").repeated(3);
    const QString folded = headerText(subject, 9);
    const QStringList lines = folded.split(QStringLiteral("\r\n"));
    EXPECT_GT(lines.size(), 2);
    QByteArray decoded;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Folded lines begin with one blank, which is not part of the encoded word.
        const QString word = i == 0 ? lines[i] : lines[i].mid(1);
        EXPECT_TRUE(i == 0 || lines[i].startsWith(u' '));
        EXPECT_LE(word.size(), 75);
        EXPECT_LE(lines[i].size() + (i == 0 ? 9 : 0), 76);
        ASSERT_TRUE(word.startsWith(QStringLiteral("=?UTF-8?B?")) && word.endsWith(QStringLiteral("?=")));
        // Cuts off the 10 characters of "=?UTF-8?B?" in front and the 2 of "?=" behind. Each word
        // is decoded alone, so a character divided between two words would show up as a
        // replacement character.
        const QByteArray piece = QByteArray::fromBase64(word.mid(10, word.size() - 12).toLatin1());
        EXPECT_FALSE(QString::fromUtf8(piece).contains(QChar::ReplacementCharacter)) << "no character is split";
        decoded += piece;
    }
    EXPECT_EQ(QString::fromUtf8(decoded), subject);
}

TEST(MailEncoding, TheHeaderKeepsItsLinesAndOrderAndAddsTheMimeLines)
{
    CMailMessage m;
    // A fixed clock at offset zero makes the Date line predictable.
    m.m_clock = [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3), QTimeZone(0)); };
    m.m_sFrom = QStringLiteral("me@here.org");
    m.m_sSubject = QStringLiteral("5€");
    m.AddRecipient(QStringLiteral("l@x.org"), QStringLiteral("Łukasz"));
    m.AddRecipient(QStringLiteral("a@x.org"), QStringLiteral("Ann"));
    m.m_sBody = QStringLiteral("x");
    m.FormatMessage();
    EXPECT_EQ(m.m_sHeader,
        QStringLiteral("From: me@here.org\r\n"
                       "To: =?UTF-8?B?xYF1a2Fzeg==?= <l@x.org>,Ann<a@x.org>\r\n"
                       "Cc: \r\n"
                       "Date: Thu, 05 Mar 2026 09:07:03 +0000\r\n"
                       "Subject: =?UTF-8?B?NeKCrA==?=\r\n"
                       "X-Mailer: Nelt Mail\r\n"
                       "MIME-Version: 1.0\r\n"
                       "Content-Type: text/plain; charset=UTF-8\r\n"
                       "Content-Transfer-Encoding: quoted-printable\r\n"
                       "\r\n"));
    // The first call ends the body with a line break; a second call must find it there and not add
    // another.
    m.FormatMessage();
    EXPECT_EQ(m.m_sBody, QStringLiteral("x\r\n")) << "formatting again changes the body no more";
    EXPECT_EQ(m.transferBody(), QByteArray("x\r\n"));
}

} // namespace
} // namespace dravik::mail
