/*
 * Sends through SendMapiMail to a fake mail program and checks the arguments it received and the
 * result reported back. The result comes through a callback once the program has ended, so events
 * must be processed in the meantime: sent() does that and returns the result, while the last two
 * tests pass their own callback to look at the time before the answer. The fake has to be set up
 * before the send, which starts it under the default name.
 */
#include <gtest/gtest.h>

#include "mail/mapi_mail.h"

#include <QObject>
#include <QTest>

#include <optional>

#include "tests/mail/fake_mail_program.h"
#include "tests/mail/outcome_of.h"

namespace dravik::mail {
namespace {

using mailtest::FakeMailProgram;

// The result once the mail program has answered.
int sent(const QString& subject, const QString& text, const QStringList& to, const QString& attachment = QString(),
    const QString& program = QStringLiteral("xdg-email"))
{
    // No form is given here, so the answer is not tied to the life of any object. If none comes in
    // time, the result is -1.
    return mailtest::outcomeOf<int>([&](std::function<void(int)> answered) {
        SendMapiMail(subject, text, to, nullptr, std::move(answered), attachment, program);
    }).value_or(-1);
}

TEST(MapiMail, HostileTextsArriveAsDataInOneUri)
{
    FakeMailProgram program(0);
    const QStringList to{ QStringLiteral("-x@evil.org"), QStringLiteral("Ann \"Q\" Lee;rm -rf"),
        QStringLiteral("b@y.org") };
    EXPECT_EQ(sent(QStringLiteral("a & b"), QStringLiteral("line1\nline2 $(id)"), to), kMapiHandedOver);
    const QList<QByteArray> args = program.args();
    ASSERT_EQ(args.size(), 1);
    // Commas between addresses stay, but a blank, semicolon or quote inside one is
    // percent-encoded. The & of the subject becomes %26, so it cannot begin another field, and the
    // line feed becomes %0A.
    EXPECT_EQ(args[0],
        QByteArray("mailto:-x@evil.org,Ann%20%22Q%22%20Lee%3Brm%20-rf,b@y.org?subject=a%20%26%20b"
                   "&body=line1%0Aline2%20%24%28id%29"));
}

TEST(MapiMail, AnAttachmentGoesAsItsOwnArgument)
{
    FakeMailProgram program(0);
    EXPECT_EQ(
        sent(QStringLiteral("s"), QStringLiteral("t"), { QStringLiteral("a@b") }, QStringLiteral("/tmp/--help file")),
        kMapiHandedOver);
    const QList<QByteArray> args = program.args();
    // The option and the path are two separate arguments, so the blank in the path neither splits
    // it nor needs encoding.
    ASSERT_EQ(args.size(), 3);
    EXPECT_EQ(args[0], QByteArray("--attach"));
    EXPECT_EQ(args[1], QByteArray("/tmp/--help file"));
}

TEST(MapiMail, ExitCodesMapToResults)
{
    // Only 0 and 3 have a result of their own; 1 and 4 both end as kMapiFailed.
    const std::pair<int, int> cases[]
        = { { 0, kMapiHandedOver }, { 3, kMapiNotAvailable }, { 1, kMapiFailed }, { 4, kMapiFailed } };
    for (auto [exitCode, result] : cases) {
        FakeMailProgram program(exitCode);
        EXPECT_EQ(sent(QStringLiteral("s"), QStringLiteral("t"), {}), result) << exitCode;
    }
}

TEST(MapiMail, NoMailProgramIsNotAvailable)
{
    // A program that cannot be started gives the same result as one that exits with 3.
    EXPECT_EQ(sent(QStringLiteral("s"), QStringLiteral("t"), {}, QString(), QStringLiteral("/nonexistent/xdg-email")),
        kMapiNotAvailable);
}

// Only the mail program's exit says whether it took the message, however long it keeps it open.
TEST(MapiMail, AnAnswerCountsWheneverItComes)
{
    // The send is called directly here and not through outcomeOf, so the application has to be
    // created first.
    mailtest::app();
    for (const auto& [exitCode, result] :
        { std::pair{ 0, int(kMapiHandedOver) }, std::pair{ 3, int(kMapiNotAvailable) } }) {
        FakeMailProgram program(exitCode, FakeMailProgram::UntilReleased{});
        // Stays empty until the callback runs, which keeps "no answer yet" apart from every result
        // code.
        std::optional<int> answer;
        SendMapiMail(QStringLiteral("s"), QStringLiteral("t"), {}, nullptr, [&answer](int r) { answer = r; });
        QTest::qWait(400);
        EXPECT_FALSE(answer) << "nothing is concluded while the mail program has the message";
        EXPECT_EQ(mailProgramsStillOpen(), 1);
        program.release();
        EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000));
        EXPECT_EQ(answer.value_or(-1), result) << exitCode;
        EXPECT_EQ(mailProgramsStillOpen(), 0);
    }
}

TEST(MapiMail, AnAnswerForAFormThatIsGoneIsDropped)
{
    mailtest::app();
    FakeMailProgram program(1);
    bool heard = false;
    {
        // No events are processed before this block ends, so the form is destroyed before the
        // answer can be delivered. heard lives outside the block, so the callback's reference to
        // it stays valid.
        QObject form;
        SendMapiMail(QStringLiteral("s"), QStringLiteral("t"), {}, &form, [&heard](int) { heard = true; });
    }
    EXPECT_TRUE(QTest::qWaitFor([] { return mailProgramsStillOpen() == 0; }, 10000));
    // The program having ended does not show that its answer was dealt with; this wait gives a
    // late callback the chance to run and fail the test.
    QTest::qWait(50);
    EXPECT_FALSE(heard);
}

} // namespace
} // namespace dravik::mail
