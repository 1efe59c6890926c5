/*
 * Checks how start-up signs in before any dialog is shown. A line of five words leads to one login
 * with the project it names, and other lines lead to a listing of the projects, which is followed
 * by an automatic login if exactly one can be picked. Server answers are scripted on the module,
 * and the outcome is read from the session, the recorded calls and the prompts. A true result lets
 * start-up go on, even where the user still has to choose, while false ends it after a message.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "core/server/ombrix7_client.h"
#include "shell/first_sign_in.h"
#include "tests/shell/shell_fixture.h"

namespace {

using dravik::FirstSignIn;
using Direct = FirstSignIn::Direct;

struct DirectCase {
    const char* name;
    bool succeeded;
    int result;
    Direct outcome;
};

void PrintTo(const DirectCase& c, std::ostream* os)
{
    *os << c.name;
}

class DirectLoginDecision : public ::testing::TestWithParam<DirectCase> { };

TEST_P(DirectLoginDecision, ByTheLoginAnswer)
{
    EXPECT_EQ(FirstSignIn::decideDirect(GetParam().succeeded, GetParam().result), GetParam().outcome);
}

// Results from 1 to 20 count as a user type, tried here with 3, 9 and the upper bound 20, while 25
// hands over to the dialog. Zero is a call that succeeded without naming a user and is treated
// like a server that is not running. Among the failures, -308 and -4 to -6 have outcomes of their
// own; the others shown, such as -305, fall under NotRunning.
INSTANTIATE_TEST_SUITE_P(Answers, DirectLoginDecision,
    ::testing::Values(DirectCase{ "TeamMember", true, 3, Direct::LoggedIn },
        DirectCase{ "Manager", true, 9, Direct::LoggedIn }, DirectCase{ "Twenty", true, 20, Direct::LoggedIn },
        DirectCase{ "AboveTwenty", true, 25, Direct::AskInDialog },
        DirectCase{ "ZeroIsNoUser", true, 0, Direct::NotRunning },
        DirectCase{ "NotQuorvex", false, -308, Direct::NotQuorvex },
        DirectCase{ "IncompatibleFour", false, -4, Direct::Incompatible },
        DirectCase{ "IncompatibleFive", false, -5, Direct::Incompatible },
        DirectCase{ "IncompatibleSilent", false, -6, Direct::Incompatible },
        DirectCase{ "NoConnection", false, -2, Direct::NotRunning },
        DirectCase{ "WrongPassword", false, -305, Direct::NotRunning }),
    [](const auto& info) { return std::string(info.param.name); });

class FirstSignInRun : public shelltest::ShellTest {
protected:
    // The session is shared by the whole process, so it is reset for each test. This happens in
    // the constructor, ahead of SetUp(), so values set there are not wiped.
    FirstSignInRun() { dravik::Session::reset(); }
    static dravik::CommandLine direct(const QString& project)
    {
        // The project has to be the third of exactly five words. The name must hold no blanks, or
        // the count would rise and the line would no longer be a direct login.
        return dravik::CommandLine::split(QStringLiteral("a b ") + project + QStringLiteral(" d e"));
    }
};

TEST_F(FirstSignInRun, DirectLoginWithAUserTypeLogsInAutomatically)
{
    m_module.returns(Class::Ombrix7, dravik::IOmbrix7::kLogin, 9);
    ASSERT_TRUE(FirstSignIn::run(direct(QStringLiteral("P1"))));
    const dravik::Session& s = dravik::session();
    EXPECT_TRUE(s.autoLogin);
    EXPECT_EQ(s.userRole, 9);
    EXPECT_EQ(s.project, QStringLiteral("P1"));
    // The user and password are the administrator's, not the words "d" and "e" from the line.
    EXPECT_EQ(s.userId, QString::fromStdString(m_admin.userId()));
    EXPECT_EQ(s.password, QString::fromStdString(m_admin.password()));
    EXPECT_EQ(s.serverHost, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(s.serverPort, 6900);
    // A single call shows that a direct login does not list the projects first.
    ASSERT_EQ(m_module.methods().size(), 1u);
    EXPECT_EQ(m_module.methods()[0].args, "s:P1, s:admin, s:" + m_admin.password() + ", s:a");
    EXPECT_TRUE(m_prompt.messages().empty());
}

TEST_F(FirstSignInRun, DirectLoginAboveTwentyLeavesTheChoiceToTheDialog)
{
    // A role set beforehand makes it visible that the answer 25 is not stored as the user's role.
    dravik::session().userRole = 4;
    m_module.returns(Class::Ombrix7, dravik::IOmbrix7::kLogin, 25);
    ASSERT_TRUE(FirstSignIn::run(direct(QStringLiteral("P1"))));
    EXPECT_FALSE(dravik::session().autoLogin);
    EXPECT_TRUE(dravik::session().password.isEmpty());
    EXPECT_EQ(dravik::session().userRole, 4);
}

struct RefusalCase {
    const char* name;
    int result;
    QString message;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface adds the parameter to a fixture that already has a base, so these cases keep
// the scripted module and the session reset.
class DirectLoginRefusal : public FirstSignInRun, public ::testing::WithParamInterface<RefusalCase> { };

TEST_P(DirectLoginRefusal, EndsStartUpWithItsMessage)
{
    m_module.returns(Class::Ombrix7, dravik::IOmbrix7::kLogin, GetParam().result);
    EXPECT_FALSE(FirstSignIn::run(direct(QStringLiteral("P1"))));
    // Comparing the whole list also shows that the message appears once and that no other prompt
    // comes with it.
    EXPECT_EQ(m_prompt.texts(), QStringList{ GetParam().message });
    EXPECT_FALSE(dravik::session().autoLogin);
}

INSTANTIATE_TEST_SUITE_P(Results, DirectLoginRefusal,
    ::testing::Values(RefusalCase{ "NotQuorvex", -308, FirstSignIn::kNotQuorvexServer },
        RefusalCase{ "Incompatible", -4, FirstSignIn::kIncompatibleServer },
        RefusalCase{ "NotRunning", -2, FirstSignIn::kServerNotRunning }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstSignInRun, ListingWithOnePlanPicksIt)
{
    // Three projects are listed but one is eligible: the name starting with '*' and the record
    // marked 'b' are passed over, which leaves Demo.
    scriptList(dravik::IOmbrix7::kListProjects,
        QList<dravik::ProjectDetailsRecord>{ shelltest::projectRecord(QStringLiteral("*old")),
            shelltest::projectRecord(QStringLiteral("Demo")), shelltest::projectRecord(QStringLiteral("xl"), 'b') });
    // An empty line has no words, so it is not a direct login and the listing is used.
    ASSERT_TRUE(FirstSignIn::run(dravik::CommandLine::split(QString())));
    const dravik::Session& s = dravik::session();
    EXPECT_TRUE(s.autoLogin);
    EXPECT_EQ(s.project, QStringLiteral("Demo"));
    EXPECT_EQ(s.userRole, 16);
    EXPECT_EQ(s.userId, QString::fromStdString(m_admin.userId()));
}

TEST_F(FirstSignInRun, ListingWithTwoPlansLeavesTheChoice)
{
    scriptList(dravik::IOmbrix7::kListProjects,
        QList<dravik::ProjectDetailsRecord>{
            shelltest::projectRecord(QStringLiteral("a")), shelltest::projectRecord(QStringLiteral("b")) });
    // Four words are one short of a direct login, so this line takes the listing path too. With
    // two eligible projects neither is picked and the session stays without one.
    ASSERT_TRUE(FirstSignIn::run(dravik::CommandLine::split(QStringLiteral("one two three four"))));
    EXPECT_FALSE(dravik::session().autoLogin);
    EXPECT_TRUE(dravik::session().project.isEmpty());
}

TEST_F(FirstSignInRun, AnEmptyListingIsNoFailure)
{
    scriptList(dravik::IOmbrix7::kListProjects, QList<dravik::ProjectDetailsRecord>{});
    EXPECT_TRUE(FirstSignIn::run(dravik::CommandLine::split(QString())));
    EXPECT_TRUE(m_prompt.messages().empty());
}

TEST_F(FirstSignInRun, AFailedListingEndsStartUp)
{
    // A -2 from the listing ends in the same message as a -2 from the login.
    m_module.returns(Class::Ombrix7, dravik::IOmbrix7::kListProjects, -2);
    EXPECT_FALSE(FirstSignIn::run(dravik::CommandLine::split(QString())));
    EXPECT_EQ(m_prompt.texts(), QStringList{ FirstSignIn::kServerNotRunning });
}

} // namespace
