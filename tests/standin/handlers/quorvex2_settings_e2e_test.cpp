// Text settings, the last login and security settings through the second interface, end to end.
#include <gtest/gtest.h>

#include <string>

#include "quorvex2_e2e_fixture.h"

namespace {

// Sets and fetches a project's settings by member number and compares what comes back through
// by-reference arguments with what was sent. Each test starts with the project "Bridge" and the
// member alice beside the administrator; fetch() reads one text as either of them. A setter
// answers kOk, and so does a getter that has something to hand over. A getter with nothing kept
// answers 0 and leaves the text argument alone, which is why the outputs start with values that no
// setting has.
constexpr com::DISPID kSetSignature = 1;
constexpr com::DISPID kSetURL = 2;
constexpr com::DISPID kGetSignature = 3;
constexpr com::DISPID kGetURL = 4;
constexpr com::DISPID kLastLogged = 13;
constexpr com::DISPID kSetMapInfo = 15;
constexpr com::DISPID kGetMapInfo = 16;
constexpr com::DISPID kSetMailTemplate = 17;
constexpr com::DISPID kGetMailTemplate = 18;
constexpr com::DISPID kSetSecurityInfo = 19;
constexpr com::DISPID kGetSecurityInfo = 20;

// Success is a negative number here, just as the refusal -315 is, so results have to be compared
// with the exact code and not tested for their sign.
constexpr int kOk = -406;

class Quorvex2Settings : public standintest::Quorvex2Test {
protected:
    void SetUp() override
    {
        Quorvex2Test::SetUp();
        createProject(m_kProject);
        // The 3 is the kind of user, and Login hands the same number back for alice in the
        // last-login test.
        addUser(m_kProject, "alice", 3, "alicepw");
    }

    // A fetched text with its Retval; the text stays "untouched" when none arrived.
    struct Fetched {
        int result = 0;
        std::string text = "untouched";
    };
    // The by-reference text goes behind the arguments in front, which is where the template getter
    // expects it, after the mail type. Without a user the call is made as the administrator.
    Fetched fetch(com::DISPID member, std::vector<com::Variant> front = {}, const QString& user = {},
        const QString& password = {}) const
    {
        Fetched f;
        // The argument holds the address of f.text, so f has to exist until the call below has
        // returned.
        front.push_back(com::Variant::byRef(&f.text));
        f.result = user.isEmpty() ? call(member, adminArgs(m_kProject, std::move(front)))
                                  : call(member, args(m_kProject, user, password, std::move(front)));
        return f;
    }

    const QString m_kProject = QStringLiteral("Bridge");
};

// Works in three passes over the same table: read all, set all, read all. Because every setting is
// written before the first is read back, a setting that overwrote another would show. This matters
// most for the two templates, which share their member numbers and differ in the mail type alone.
TEST_F(Quorvex2Settings, EachTextSettingKeepsItsOwnText)
{
    struct Setting {
        const char* what;
        com::DISPID set;
        com::DISPID get;
        // The mail type stands after the text when setting and before it when getting, hence two
        // lists for the same value.
        std::vector<com::Variant> setAfterText; // the mail type of a template
        std::vector<com::Variant> getBeforeText;
        std::string value;
    };
    // The map text holds an accented letter and the three UTF-8 bytes of the euro sign, so the
    // comparison also covers characters outside ASCII.
    const std::vector<Setting> settings = {
        { "signature", kSetSignature, kGetSignature, {}, {}, "Regards,\r\nthe site office" },
        { "url", kSetURL, kGetURL, {}, {}, "http://example.com/bridge" },
        { "map", kSetMapInfo, kGetMapInfo, {}, {}, "grid 12; café \xe2\x82\xac" },
        { "template a", kSetMailTemplate, kGetMailTemplate, { text("assigned") }, { text("assigned") },
            "Task %s is yours" },
        { "template b", kSetMailTemplate, kGetMailTemplate, { text("b") }, { text("b") }, "Task %s was reviewed" },
    };
    // Nothing kept yet: no text, Retval 0.
    for (const Setting& s : settings) {
        const Fetched none = fetch(s.get, s.getBeforeText);
        EXPECT_EQ(none.result, 0) << s.what;
        EXPECT_EQ(none.text, "untouched") << s.what;
    }
    for (const Setting& s : settings) {
        std::vector<com::Variant> rest{ text(QString::fromStdString(s.value)) };
        rest.insert(rest.end(), s.setAfterText.begin(), s.setAfterText.end());
        ASSERT_EQ(call(s.set, adminArgs(m_kProject, rest)), kOk) << s.what;
    }
    for (const Setting& s : settings) {
        const Fetched got = fetch(s.get, s.getBeforeText);
        EXPECT_EQ(got.result, kOk) << s.what;
        EXPECT_EQ(got.text, s.value) << s.what;
    }
    // The template is chosen by the first letter of the mail type alone.
    EXPECT_EQ(fetch(kGetMailTemplate, { text("a") }).text, "Task %s is yours");
    // An empty text replaces the one kept and reads back as none.
    ASSERT_EQ(call(kSetURL, adminArgs(m_kProject, { text("") })), kOk);
    EXPECT_EQ(fetch(kGetURL).result, 0);
}

// The administrator writes last. Were the signature kept once per project, alice would read
// "Admin" here.
TEST_F(Quorvex2Settings, TheSignatureIsEachUsersOwn)
{
    ASSERT_EQ(call(kSetSignature, args(m_kProject, "alice", "alicepw", { text("Alice") })), kOk);
    ASSERT_EQ(call(kSetSignature, adminArgs(m_kProject, { text("Admin") })), kOk);
    EXPECT_EQ(fetch(kGetSignature, {}, "alice", "alicepw").text, "Alice");
    EXPECT_EQ(fetch(kGetSignature).text, "Admin");
}

TEST_F(Quorvex2Settings, LastLoggedTellsWhenTheCallerLoggedIn)
{
    // This call carries alice's name and password and still finds no last login, so making a call
    // with credentials does not count as logging in.
    EXPECT_EQ(fetch(kLastLogged, {}, "alice", "alicepw").result, 0);
    // Login answers with the kind of user, 3 for alice, and not with kOk.
    ASSERT_EQ(ombrix()->Login(m_kProject, "alice", "alicepw", "a"), 3);
    const Fetched logged = fetch(kLastLogged, {}, "alice", "alicepw");
    EXPECT_EQ(logged.result, kOk);
    // The form of the time is left open; the checks ask only that a text arrived and that it is
    // not empty.
    EXPECT_NE(logged.text, "untouched");
    EXPECT_FALSE(logged.text.empty());
}

// The starting values differ from everything the tests expect to be written, so an output the call
// never reached can be told from one set to 'n' or 0. The flags are character codes held in 16-bit
// integers.
struct Security {
    int result = 0;
    std::int16_t intruderAlert = -1;
    std::int32_t attempts = -1;
    std::int16_t adminAccess = -1;
    std::int16_t cryptic = -1;
    std::int16_t allowIp = -1;
    std::string ips = "untouched";
    std::string misc = "untouched";
};

TEST_F(Quorvex2Settings, SecuritySettingsRoundTrip)
{
    // The outputs stand in the same order as the inputs of the setter below; the two lists must be
    // changed together.
    const auto getSecurity = [this] {
        Security s;
        s.result = call(kGetSecurityInfo,
            adminArgs(m_kProject,
                { com::Variant::byRef(&s.intruderAlert), com::Variant::byRef(&s.attempts),
                    com::Variant::byRef(&s.adminAccess), com::Variant::byRef(&s.cryptic),
                    com::Variant::byRef(&s.allowIp), com::Variant::byRef(&s.ips), com::Variant::byRef(&s.misc) }));
        return s;
    };
    // Never set: every flag off, no address list (the call ends at its length, 0).
    const Security none = getSecurity();
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.intruderAlert, 'n');
    EXPECT_EQ(none.attempts, 0);
    // The flags and the number of attempts were filled in although the result is 0, but the
    // address text was not, as the call stops before it.
    EXPECT_EQ(none.ips, "untouched");

    // 300 bytes of addresses: the length travels little-endian both ways.
    std::string ips;
    while (ips.size() < 300)
        ips += "10.0.0." + std::to_string(ips.size() % 250) + ";";
    ips.resize(300);
    const std::string misc = "abcdefghijklmnopqrstuvwxyz0123456789ABCD"; // 40 characters
    // The third value is 1 where the other flags are letters, to show below that a value that is
    // neither 'y' nor 'n' reads back as 'n'.
    ASSERT_EQ(call(kSetSecurityInfo,
                  adminArgs(m_kProject,
                      { com::Variant(std::int16_t{ 'y' }), com::Variant(std::int32_t{ 5 }),
                          com::Variant(std::int16_t{ 1 }), com::Variant(std::int16_t{ 'y' }),
                          com::Variant(std::int16_t{ 'n' }), text(ips.c_str()), text(misc.c_str()) })),
        kOk);
    const Security s = getSecurity();
    EXPECT_EQ(s.result, kOk);
    EXPECT_EQ(s.intruderAlert, 'y');
    EXPECT_EQ(s.attempts, 5);
    EXPECT_EQ(s.adminAccess, 'n'); // only 'y' turns a setting on
    EXPECT_EQ(s.cryptic, 'y');
    EXPECT_EQ(s.allowIp, 'n');
    EXPECT_EQ(s.ips, ips);
    // Of the 40 characters sent the first 30 are kept, so the text ends with "0123".
    EXPECT_EQ(s.misc, misc.substr(0, 30));

    // Members read the settings; only who manages the project changes them.
    EXPECT_EQ(
        call(kSetSecurityInfo,
            args(m_kProject, "alice", "alicepw",
                { com::Variant(std::int16_t{ 'n' }), com::Variant(std::int32_t{ 0 }), com::Variant(std::int16_t{ 'n' }),
                    com::Variant(std::int16_t{ 'n' }), com::Variant(std::int16_t{ 'n' }), text(""), text("") })),
        -315);
}

} // namespace
