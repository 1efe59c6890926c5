// Accounts and login through the module: every user type, the refusals, the user list and a user's
// details, changes and removal, passwords, mail options and the version check.

#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/user_record.h"
#include "tests/standin/standin_fixture.h"

namespace standintest {
namespace {

class AccountsTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        createProject("Alpha");
    }

    // A refusal and an empty list both come back as an empty vector, so callers check the size
    // before they index. On success the variant holds the records packed into one byte array, with
    // integers in the host's order.
    std::vector<ombrix::UserRecord> listUsers(const QString& user, const QString& password)
    {
        com::Variant list(com::ByteArray{});
        const int count = ombrix()->ListUsers("Alpha", user, password, &list);
        if (count <= 0 || !list.bytes())
            return {};
        return ombrix::wire::decodeList<ombrix::UserRecord>(*list.bytes(), ombrix::wire::IntOrder::Host);
    }
};

TEST_F(AccountsTest, LoginGivesEachUserType)
{
    // On success Login answers with the user type, where the other account calls answer -406. The
    // administrator gets 16, with or without a project name.
    EXPECT_EQ(ombrix()->Login("Alpha", adminId(), adminPassword(), "a"), 16);
    EXPECT_EQ(ombrix()->Login("", adminId(), adminPassword(), "a"), 16);
    // A member's login gives back the type the user was added with. The type is part of the id
    // ("user9", "user8"), so each round has an account of its own.
    for (const int type : { 9, 8, 1, 2, 3 }) {
        const QString id = QStringLiteral("user%1").arg(type);
        addUser("Alpha", id, type, "secret");
        EXPECT_EQ(ombrix()->Login("Alpha", id, "secret", "a"), type) << type;
    }
}

TEST_F(AccountsTest, LoginRefusals)
{
    // mia joins only Alpha. Beta exists without her, so that "not a member" (-311) can be told
    // from "no such project" (-302).
    addUser("Alpha", "mia", 3, "secret");
    createProject("Beta");
    createProject("Tracker");
    // The 'b' stands at index 198, behind 198 blanks. These comments are what sets Tracker apart
    // from the other projects, and even the administrator's right password is then answered with
    // -308.
    const QString trackerComments = QString(198, u' ') + u'b';
    ASSERT_EQ(ombrix()->SetProjectOption("Tracker", adminId(), adminPassword(), "t", "-", "01/01/2024", "-", "-", "s",
                  trackerComments, 'n', 'n', 'n', 'n'),
        -406);
    // Each row has a single reason to be refused, so a wrong code points to one check. The rows in
    // other case show that both ids and passwords are compared exactly.
    struct Case {
        const char* what;
        QString project, user, password;
        int expected;
    } cases[] = {
        { "wrong password", "Alpha", "mia", "wrong", -2205 },
        { "password in other case", "Alpha", "mia", "SECRET", -2205 },
        { "unknown user", "Alpha", "nobody", "secret", -318 },
        { "user id in other case", "Alpha", "MIA", "secret", -318 },
        { "not a member", "Beta", "mia", "secret", -311 },
        { "no such project", "Gamma", "mia", "secret", -302 },
        { "administrator, wrong password", "Alpha", adminId(), "wrong", -401 },
        { "another kind of project", "Tracker", adminId(), adminPassword(), -308 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ombrix()->Login(c.project, c.user, c.password, "a"), c.expected) << c.what;
}

TEST_F(AccountsTest, UserListAndDetailsCarryTypeNameAddressAndMailOption)
{
    addUser("Alpha", "mia", 3, "pw");
    addUser("Alpha", "max", 9, "pw");
    ASSERT_EQ(ombrix()->SetOptMail("Alpha", "mia", "pw", "mia", 2), -406);

    // max was added second but is listed first, so the list does not follow the order of adding.
    // The administrator is not in it, which is why the size is 2.
    const auto users = listUsers(adminId(), adminPassword());
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].userId, "max");
    EXPECT_EQ(users[0].status, 9);
    EXPECT_EQ(users[1].userId, "mia");
    EXPECT_EQ(users[1].realName, "Real mia");
    EXPECT_EQ(users[1].eMail, "mia@example.com");
    EXPECT_EQ(users[1].status, 3);
    EXPECT_EQ(users[1].mailOption, 2);

    QString name, mail;
    int status = 0, option = 0;
    ASSERT_EQ(ombrix()->GetUserInfo("Alpha", "max", "pw", "mia", &name, &mail, &status, &option), -406);
    EXPECT_EQ(name, "Real mia");
    EXPECT_EQ(mail, "mia@example.com");
    EXPECT_EQ(status, 3);
    EXPECT_EQ(option, 2);
    // Starts at a value that is no result here, so the 2 must have come from the call.
    int got = -1;
    EXPECT_EQ(ombrix()->GetOptMail("Alpha", "max", "pw", "mia", &got), -406);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(ombrix()->GetUserInfo("Alpha", "max", "pw", "nobody", &name, &mail, &status, &option), -318);

    // This call names no project and no other user: it answers with the details of whoever asks,
    // so mia gets her own name.
    ASSERT_EQ(ombrix()->GetAdminInfo("mia", "pw", &name, &mail), -406);
    EXPECT_EQ(name, "Real mia");
    ASSERT_EQ(ombrix()->GetAdminInfo(adminId(), adminPassword(), &name, &mail), -406);
    EXPECT_EQ(name, "Administrator");
}

TEST_F(AccountsTest, AddingIsForWhoManagesTheProjectAndIdsAreUnique)
{
    addUser("Alpha", "max", 9, "pw");
    addUser("Alpha", "mia", 3, "pw");
    createProject("Beta");
    // The rows run in order on the same data. An id is taken only within its project: adding mia
    // to Alpha again gives -307, while Beta accepts her. Type 16 is what Login answers for the
    // administrator and can't be given to an added user.
    struct Case {
        const char* what;
        QString project, user, password, newId;
        int type;
        int expected;
    } cases[] = {
        { "by a manager", "Alpha", "max", "pw", "ann", 2, -406 },
        { "by a member", "Alpha", "mia", "pw", "bea", 2, -315 },
        { "an existing member", "Alpha", adminId(), adminPassword(), "mia", 3, -307 },
        { "the administrator's id", "Alpha", adminId(), adminPassword(), adminId(), 3, -307 },
        { "an id with a blank", "Alpha", adminId(), adminPassword(), "a b", 3, -2203 },
        { "a type that is no user type", "Alpha", adminId(), adminPassword(), "cid", 16, -2202 },
        { "a member of another project", "Beta", adminId(), adminPassword(), "mia", 1, -406 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ombrix()->AddUser(c.project, c.user, c.password, "Name", c.newId, c.type, "x@y", "pw"), c.expected)
            << c.what;
    // The account joined Beta with its own password.
    EXPECT_EQ(ombrix()->Login("Beta", "mia", "pw", "a"), 1);
}

TEST_F(AccountsTest, ChangesRemovalAndPasswords)
{
    addUser("Alpha", "mia", 3, "old");
    // The administrator may change the type. The next login shows the new one, 8, and that the
    // password was left alone.
    ASSERT_EQ(ombrix()->ModifyUserInfo("Alpha", adminId(), adminPassword(), "mia", "Mia Moss", 8, "mia@moss"), -406);
    EXPECT_EQ(ombrix()->Login("Alpha", "mia", "old", "a"), 8);
    // Members change their own details, not their type.
    EXPECT_EQ(ombrix()->ModifyUserInfo("Alpha", "mia", "old", "mia", "Mia M.", 8, "m@m"), -406);
    // mia is type 8 by now, so the call before, which sent 8, changed no type. Sending 9 does, and
    // the call is refused.
    EXPECT_EQ(ombrix()->ModifyUserInfo("Alpha", "mia", "old", "mia", "Mia M.", 9, "m@m"), -315);

    // First the user changes her own password, after which the old one must fail and the new one
    // work. Then the administrator sets another with only his own password, without giving hers.
    EXPECT_EQ(ombrix()->ChangePassword("Alpha", "mia", "old", "mia", "new"), -406);
    EXPECT_EQ(ombrix()->Login("Alpha", "mia", "old", "a"), -2205);
    EXPECT_EQ(ombrix()->Login("Alpha", "mia", "new", "a"), 8);
    EXPECT_EQ(ombrix()->ChangePassword("Alpha", adminId(), adminPassword(), "mia", "reset"), -406);
    EXPECT_EQ(ombrix()->Login("Alpha", "mia", "reset", "a"), 8);
    // The administrator's password is a setting, not the server's.
    EXPECT_EQ(ombrix()->ChangePassword("Alpha", adminId(), adminPassword(), adminId(), "x"), -315);

    // Once removed, mia is an unknown user (-318) to both the login and a second removal. Alpha
    // was her only project, so her account row goes as well; the count of 0 also shows that the
    // administrator has no row in that table.
    ASSERT_EQ(ombrix()->DeleteUser("Alpha", adminId(), adminPassword(), "mia"), -406);
    EXPECT_EQ(ombrix()->Login("Alpha", "mia", "reset", "a"), -318);
    EXPECT_EQ(ombrix()->DeleteUser("Alpha", adminId(), adminPassword(), "mia"), -318);
    EXPECT_EQ(queryNumber("SELECT COUNT(*) FROM accounts"), 0);
}

TEST_F(AccountsTest, PasswordsAreStoredOnlyAsHashes)
{
    addUser("Alpha", "mia", 3, "plaintext");
    // Encoded Argon2 hashes start with "$argon2", so this counts the rows that hold one. The
    // second query looks for the password anywhere in the column, not just at its start.
    EXPECT_EQ(queryNumber("SELECT COUNT(*) FROM accounts WHERE password_hash LIKE '$argon2%'"), 1);
    EXPECT_EQ(queryNumber("SELECT COUNT(*) FROM accounts WHERE instr(password_hash, 'plaintext') > 0"), 0);
}

TEST_F(AccountsTest, VersionCheck)
{
    // Version 3 is accepted. Version 0 gets -308, the same code a login to another kind of project
    // gets.
    EXPECT_EQ(ombrix()->CheckVersion(3), -406);
    EXPECT_EQ(ombrix()->CheckVersion(0), -308);
}

} // namespace
} // namespace standintest
