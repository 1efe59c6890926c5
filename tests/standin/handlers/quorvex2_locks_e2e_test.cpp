// Update locks and new passwords through the second interface, end to end.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/net/adapter_address.h"
#include "quorvex2_e2e_fixture.h"

namespace {

constexpr com::DISPID kLockUserUpdate = 8;
constexpr com::DISPID kGetLockStatus = 9;
constexpr com::DISPID kUnlockUserUpdate = 10;
constexpr com::DISPID kGenerateNewPassword = 14;

constexpr int kOk = -406;
constexpr int kUpdateLocked = -1511;
constexpr int kNotUpdateLocked = -1512;

// The machine the stand-in names: the adapter address the module opens every connection with.
std::string thisMachine()
{
    const auto a = platform::adapterAddress();
    // Six pairs of hex digits, five dashes and the terminator: 12 + 5 + 1 = 18.
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
    return text;
}

class Quorvex2Locks : public standintest::Quorvex2Test {
protected:
    void SetUp() override
    {
        Quorvex2Test::SetUp();
        createProject(m_kProject);
        addUser(m_kProject, "alice", 3, "alicepw");
        addUser(m_kProject, "bob", 3, "bobpw");
    }

    int lock(const QString& user, const QString& password) const
    {
        return call(kLockUserUpdate, args(m_kProject, user, password));
    }
    int unlock(const QString& user, const QString& password) const
    {
        return call(kUnlockUserUpdate, args(m_kProject, user, password));
    }

    // The starting values are ones the member would not report, so an output that was never
    // written can be told from one that was.
    struct Status {
        int result = 0;
        std::string holder = "untouched";
        std::string machine = "untouched";
        std::int32_t taken = -7;
    };
    Status status(const QString& user, const QString& password) const
    {
        Status s;
        // The outputs are written directly into the fields of s, which therefore has to stay in
        // place until the call returns.
        s.result = call(kGetLockStatus,
            args(m_kProject, user, password,
                { com::Variant::byRef(&s.holder), com::Variant::byRef(&s.machine), com::Variant::byRef(&s.taken) }));
        return s;
    }

    int listAs(const QString& user, const QString& password) const
    {
        // An ordinary read serves as the probe for the lock: in these projects it gives 10 when it
        // is let through and kUpdateLocked when it is refused.
        com::Variant list(com::ByteArray{});
        return ombrix()->ListReports(m_kProject, user, password, &list);
    }

    const QString m_kProject = QStringLiteral("Bridge");
};

TEST_F(Quorvex2Locks, AHeldLockRefusesOtherUsersAndTheStatusNamesItsHolder)
{
    // The clock is read on both sides of the call, since the exact second of locking cannot be
    // known; the reported time has to fall between the two, ends included.
    const auto before = static_cast<std::int32_t>(std::time(nullptr));
    ASSERT_EQ(lock("alice", "alicepw"), kOk);
    const auto after = static_cast<std::int32_t>(std::time(nullptr));

    // Reads and writes of everyone else, the administrator included, are refused.
    EXPECT_EQ(listAs("bob", "bobpw"), kUpdateLocked);
    EXPECT_EQ(listAs(adminId(), adminPassword()), kUpdateLocked);
    int number = 0;
    EXPECT_EQ(ombrix()->SubmitReport(m_kProject, "bob", "bobpw", "Pour", 1, 1, "1", 1, "d", &number), kUpdateLocked);
    // A second lock is refused with the same code as any other request, and so is an attempt by
    // someone other than the holder to release it.
    EXPECT_EQ(lock("bob", "bobpw"), kUpdateLocked);
    EXPECT_EQ(unlock("bob", "bobpw"), kUpdateLocked);
    // The holder goes on working; everyone may still log in.
    EXPECT_EQ(listAs("alice", "alicepw"), 10);
    EXPECT_EQ(ombrix()->Login(m_kProject, "bob", "bobpw", "a"), 3);

    // bob asks, although his other requests are refused: the status stays readable under a lock,
    // so a blocked user can find out who holds it.
    const Status s = status("bob", "bobpw");
    EXPECT_EQ(s.result, kOk);
    EXPECT_EQ(s.holder, "alice");
    EXPECT_EQ(s.machine, thisMachine());
    EXPECT_GE(s.taken, before);
    EXPECT_LE(s.taken, after);

    ASSERT_EQ(unlock("alice", "alicepw"), kOk);
    EXPECT_EQ(listAs("bob", "bobpw"), 10);
    // No lock: -1512, and the outputs stay as they were.
    const Status none = status("bob", "bobpw");
    EXPECT_EQ(none.result, kNotUpdateLocked);
    EXPECT_EQ(none.holder, "untouched");
    EXPECT_EQ(none.machine, "untouched");
    EXPECT_EQ(none.taken, -7);
    // With no lock in place even the former holder gets kNotUpdateLocked, so releasing twice is
    // reported and not passed over.
    EXPECT_EQ(unlock("alice", "alicepw"), kNotUpdateLocked);
    EXPECT_EQ(integrityCheck(), "ok");
}

TEST_F(Quorvex2Locks, TheAdministratorReleasesALockLeftBehindAndTheLockOutlivesARestart)
{
    ASSERT_EQ(lock("alice", "alicepw"), kOk);
    m_standin->stop();
    m_standin->start();
    EXPECT_EQ(listAs("bob", "bobpw"), kUpdateLocked);
    // The administrator is refused ordinary requests under a lock but may release it, which bob
    // may not. Otherwise a holder who never returns would block the project for good.
    EXPECT_EQ(unlock(adminId(), adminPassword()), kOk);
    EXPECT_EQ(listAs("bob", "bobpw"), 10);
}

// The newest new-password mail in the spool.
std::string newestMail(const std::filesystem::path& spool)
{
    std::filesystem::path newest;
    for (const auto& entry : std::filesystem::directory_iterator(spool))
        if (entry.path().filename().string().starts_with("new-password-"))
            newest = entry.path();
    // With no matching mail the path is empty, the stream does not open and the result is an empty
    // string; the caller's search for the address then fails.
    std::ifstream in(newest);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(Quorvex2Locks, ANewPasswordReplacesTheOldOneAndIsMailedThroughTheSpool)
{
    // This member takes only the project and the user, with no password, so the list is written
    // out here and not built by args().
    ASSERT_EQ(call(kGenerateNewPassword, { text(m_kProject), text("alice") }), kOk);

    const std::string mail = newestMail(m_standin->spoolDir());
    EXPECT_NE(mail.find("To: alice@example.com"), std::string::npos) << mail;
    const std::string marker = "Your new password: ";
    const auto at = mail.find(marker);
    // The test has to stop if the marker is missing: npos plus the marker's 19 characters would
    // wrap round to 18 and cut the password from the wrong place.
    ASSERT_NE(at, std::string::npos) << mail;
    // The password runs from the end of the marker to the line end. With the marker at 100 and the
    // line end at 129, the length is 129 - 100 - 19 = 10.
    const std::string password = mail.substr(at + marker.size(), mail.find('\n', at) - at - marker.size());
    EXPECT_EQ(password.size(), 10u);

    // Both halves matter: the old password must stop working, and the mailed one must be the one
    // that was stored.
    EXPECT_EQ(ombrix()->Login(m_kProject, "alice", "alicepw", "a"), -2205);
    EXPECT_EQ(ombrix()->Login(m_kProject, "alice", QString::fromStdString(password), "a"), 3);
}

TEST_F(Quorvex2Locks, ANewPasswordIsRefusedForWhoCannotHaveOne)
{
    struct Case {
        const char* project;
        QString user;
        int expected;
    };
    const Case cases[] = {
        { "Bridge", adminId(), -315 }, // the administrator's password is a setting
        { "Bridge", "nobody", -318 },
        { "Nowhere", "alice", -302 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(call(kGenerateNewPassword, { text(c.project), text(c.user) }), c.expected) << c.project;
    // The refused requests changed nothing: alice still logs in with her first password, although
    // the last case named her in a project that does not exist.
    EXPECT_EQ(ombrix()->Login(m_kProject, "alice", "alicepw", "a"), 3);
}

} // namespace
