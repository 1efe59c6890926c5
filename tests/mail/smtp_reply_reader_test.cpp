/*
 * Feeds SmtpReplyReader raw bytes through append() and checks what next() makes of them: a
 * finished reply with its code and lines, a request for more, or a reply past one of the caps. The
 * first test takes a table of inputs through a fresh reader each; the second keeps one reader to
 * show what it remembers between replies.
 */
#include <gtest/gtest.h>

#include "mail/smtp_reply_reader.h"

namespace dravik::mail {
namespace {

using Status = SmtpReplyReader::Status;

// The code and line count are compared only when the status is Reply; in the other rows the zeros
// are filler.
struct ReaderCase {
    const char* name;
    QList<QByteArray> pieces; // fed one after the other
    Status status; // after the last piece
    int code;
    int lines;
};

TEST(SmtpReplyReader, GathersRepliesHoweverTheyAreSplitWithinItsCaps)
{
    // Already over the cap without a line end, so the reader must not wait for one before it gives
    // up.
    const QByteArray longLine(SmtpReplyReader::kMaxLineLength + 2, 'x');
    // The loop runs to kMaxLines inclusive, which makes one line more than the cap.
    QByteArray manyLines;
    for (int i = 0; i <= SmtpReplyReader::kMaxLines; ++i)
        manyLines += "250-more\r\n";
    // Each line is kMaxLineLength - 4 bytes long with its CRLF, under the line cap, so it is the
    // reply's size that has to stop it.
    QByteArray bigReply;
    for (int i = 0; i < 20; ++i)
        bigReply += "250-" + QByteArray(SmtpReplyReader::kMaxLineLength - 10, 'y') + "\r\n";
    const ReaderCase cases[] = {
        { "one line", { "220 ready\r\n" }, Status::Reply, 220, 1 },
        { "bare LF", { "354 go\n" }, Status::Reply, 354, 1 },
        { "split everywhere", { "2", "5", "0-a\r", "\n250", " b\r\n" }, Status::Reply, 250, 2 },
        { "code alone", { "221\r\n" }, Status::Reply, 221, 1 },
        { "not a reply line ends it", { "hello\r\n" }, Status::Reply, 0, 1 },
        { "no line end yet", { "250 almost" }, Status::NeedMore, 0, 0 },
        { "continued without end", { "250-a\r\n250-b\r\n" }, Status::NeedMore, 0, 0 },
        { "a line too long", { longLine }, Status::TooLong, 0, 0 },
        { "a whole line too long", { longLine + "\r\n" }, Status::TooLong, 0, 0 },
        { "endless continuation lines", { manyLines }, Status::TooLong, 0, 0 },
        { "a reply too long", { bigReply }, Status::TooLong, 0, 0 },
    };
    for (const ReaderCase& c : cases) {
        SmtpReplyReader reader;
        Status status = Status::NeedMore;
        for (const QByteArray& piece : c.pieces) {
            // next() is asked after each piece, as a socket reader would do, but only the last
            // status is compared.
            reader.append(piece);
            status = reader.next();
        }
        EXPECT_EQ(status, c.status) << c.name;
        if (status == Status::Reply) {
            EXPECT_EQ(reader.code(), c.code) << c.name;
            EXPECT_EQ(reader.lines().size(), c.lines) << c.name;
        }
    }
}

TEST(SmtpReplyReader, TakesOneReplyAtATimeAndStaysBrokenAfterACap)
{
    SmtpReplyReader reader;
    // Both replies arrive in one append, so the first next() must leave the second reply in the
    // buffer.
    reader.append("250 one\r\n354 two\r\n");
    ASSERT_EQ(reader.next(), Status::Reply);
    EXPECT_EQ(reader.code(), 250);
    ASSERT_EQ(reader.next(), Status::Reply);
    EXPECT_EQ(reader.code(), 354);
    EXPECT_EQ(reader.next(), Status::NeedMore);

    reader.append(QByteArray(SmtpReplyReader::kMaxLineLength * 2, 'z'));
    EXPECT_EQ(reader.next(), Status::TooLong);
    // A well-formed reply after the overflow changes nothing: the reader stays in TooLong.
    reader.append("250 fine\r\n");
    EXPECT_EQ(reader.next(), Status::TooLong);
    EXPECT_TRUE(reader.broken());
}

} // namespace
} // namespace dravik::mail
