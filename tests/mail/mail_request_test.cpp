/*
 * Checks the request text that report and recommend mails are turned into, the helpers that build
 * address lists, and the message for each mail status. A request is a to: line, a subject: line if
 * there is a subject, and then the body. sendReportMail is called only with input that it turns
 * down by itself, so the expected messages come from its own checks.
 */
#include <gtest/gtest.h>

#include "core/server/server_call.h"
#include "mail/mail_request.h"

namespace dravik::mail {
namespace {

// One row of the table below; expected is the whole request, so a missing or doubled line end
// fails the row.
struct RequestCase {
    const char* name;
    const char* to;
    const char* subject;
    const char* body;
    const char* expected;
};

TEST(MailRequest, ReportMailTexts)
{
    // In the third row the final line break in To adds no empty address. In the fourth the break
    // turns into a blank, so to:evil@z stays part of the subject and does not become a second to:
    // line. A \r\n inside the body is left alone, and one \n is added at its end.
    const RequestCase cases[] = {
        { "plain", "a@x,b@y", "Report", "Line 1\r\nLine 2", "to:a@x,b@y\nsubject:Report\nLine 1\r\nLine 2\n" },
        { "empty subject has no subject line", "a@x", "", "Body", "to:a@x\nBody\n" },
        { "line breaks in To separate like commas", "a@x\r\nb@y\n", "S", "B", "to:a@x,b@y\nsubject:S\nB\n" },
        { "line breaks in the subject become blanks", "a@x", "S\nto:evil@z", "B", "to:a@x\nsubject:S to:evil@z\nB\n" },
    };
    for (const RequestCase& k : cases)
        EXPECT_EQ(
            reportMailRequest(QString::fromLatin1(k.to), QString::fromLatin1(k.subject), QString::fromLatin1(k.body)),
            QString::fromLatin1(k.expected))
            << k.name;
}

TEST(MailRequest, RecommendTextHasNoFinalLineEndAndEveryAddress)
{
    QStringList many;
    for (int i = 0; i < 25; ++i)
        many << QStringLiteral("p%1@x.org").arg(i);
    const QString text
        = recommendMailRequest(many, QStringLiteral("Try\r\nit"), QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("to:p0@x.org,p1@x.org,")));
    EXPECT_TRUE(text.contains(QStringLiteral("p24@x.org\nsubject:Try  it\nA\nB")));
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
}

TEST(MailRequest, ChosenAddressesAppend)
{
    EXPECT_EQ(appendChosenAddresses(QStringLiteral("a@x"), QStringLiteral("b@y,c@z")), QStringLiteral("a@x,b@y,c@z"));
    // A comma is added only where the typed text does not already end with one, and none is put in
    // front when that text is empty. Choosing nothing still adds it, as the last case shows.
    EXPECT_EQ(appendChosenAddresses(QStringLiteral("a@x,"), QStringLiteral("b@y")), QStringLiteral("a@x,b@y"));
    EXPECT_EQ(appendChosenAddresses(QString(), QStringLiteral("b@y")), QStringLiteral("b@y"));
    EXPECT_EQ(appendChosenAddresses(QStringLiteral("a@x"), QString()), QStringLiteral("a@x,"));
}

TEST(MailRequest, AddressListSkipsStarredUsersAndJoinsChosenRows)
{
    // A name that starts with an asterisk gets no row, so bob moves up to index 1.
    const QList<UserRecord> users{ { QStringLiteral("ann"), {}, 0, QStringLiteral("ann@x"), 0 },
        { QStringLiteral("*gone"), {}, 0, QStringLiteral("g@x"), 0 },
        { QStringLiteral("bob"), {}, 0, QStringLiteral("bob@y"), 0 } };
    const QList<AddressRow> rows = addressRows(users);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].name, QStringLiteral("bob"));
    // Blanks around an address are dropped, and the empty entry leaves no doubled comma.
    EXPECT_EQ(joinChosenAddresses({ QStringLiteral("  ann@x"), QString(), QStringLiteral("bob@y") }),
        QStringLiteral("ann@x,bob@y"));
}

TEST(MailRequest, StatusMessages)
{
    EXPECT_EQ(mailStatusMessage(kServerOk), QStringLiteral("The mail has been sent"));
    EXPECT_EQ(mailStatusMessage(kBadToAddress), QStringLiteral("Problem with the to address"));
    EXPECT_EQ(mailStatusMessage(kBadFromAddress), QStringLiteral("Problem with from address(your address)"));
    EXPECT_EQ(mailStatusMessage(kMailNotSent), QStringLiteral("The mail could not be sent"));
    EXPECT_EQ(mailStatusMessage(0), QStringLiteral("The mail has not been sent, due to some reason"));
}

TEST(MailRequest, SendChecksBeforeCallingTheServer)
{
    // Blanks, tabs and line breaks alone count as empty, for the To list here and for the body
    // below.
    EXPECT_EQ(sendReportMail(QStringLiteral(" \r\n\t"), QStringLiteral("s"), QStringLiteral("b")).message,
        QStringLiteral("To list has to contain an address"));
    EXPECT_EQ(sendReportMail(QStringLiteral("a@x"), QStringLiteral("s"), QStringLiteral("\r\n ")).message,
        QStringLiteral("There is no body for the mail"));
}

} // namespace
} // namespace dravik::mail
