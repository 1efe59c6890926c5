#include <gtest/gtest.h>

#include "mail/mapi_mail.h"
#include "tests/mail/fake_mail_program.h"

namespace dravik::mail {
namespace {

using mailtest::FakeMailProgram;

TEST(MapiMail, HostileTextsArriveAsDataInOneUri)
{
    FakeMailProgram program(0);
    const QStringList to{ QStringLiteral("-x@evil.org"), QStringLiteral("Ann \"Q\" Lee;rm -rf"),
        QStringLiteral("b@y.org") };
    EXPECT_EQ(SendMapiMail(QStringLiteral("a & b"), QStringLiteral("line1\nline2 $(id)"), to), kMapiHandedOver);
    const QList<QByteArray> args = program.args();
    ASSERT_EQ(args.size(), 1);
    EXPECT_EQ(args[0],
        QByteArray("mailto:-x@evil.org,Ann%20%22Q%22%20Lee%3Brm%20-rf,b@y.org?subject=a%20%26%20b"
                   "&body=line1%0Aline2%20%24%28id%29"));
}

TEST(MapiMail, AnAttachmentGoesAsItsOwnArgument)
{
    FakeMailProgram program(0);
    EXPECT_EQ(SendMapiMail(QStringLiteral("s"), QStringLiteral("t"), { QStringLiteral("a@b") },
                  QStringLiteral("/tmp/--help file")),
        kMapiHandedOver);
    const QList<QByteArray> args = program.args();
    ASSERT_EQ(args.size(), 3);
    EXPECT_EQ(args[0], QByteArray("--attach"));
    EXPECT_EQ(args[1], QByteArray("/tmp/--help file"));
}

TEST(MapiMail, ExitCodesMapToResults)
{
    const std::pair<int, int> cases[]
        = { { 0, kMapiHandedOver }, { 3, kMapiNotAvailable }, { 1, kMapiFailed }, { 4, kMapiFailed } };
    for (auto [exitCode, result] : cases) {
        FakeMailProgram program(exitCode);
        EXPECT_EQ(SendMapiMail(QStringLiteral("s"), QStringLiteral("t"), {}), result) << exitCode;
    }
}

TEST(MapiMail, NoMailProgramIsNotAvailable)
{
    EXPECT_EQ(
        SendMapiMail(QStringLiteral("s"), QStringLiteral("t"), {}, QString(), QStringLiteral("/nonexistent/xdg-email")),
        kMapiNotAvailable);
}

} // namespace
} // namespace dravik::mail
