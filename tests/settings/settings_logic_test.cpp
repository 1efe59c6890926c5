/*
 * Checks the settings rules that can be tested without scripting a server answer: which pages
 * open, which values are accepted, and how values map to records and stored text. Most rules are
 * tables: a row struct goes through one TEST_P body, and the closing lambda makes the row's name
 * part of the test name. Those bodies call static functions or plain values and keep no state
 * between rows. The advanced settings tests differ, since they read and write a QSettings store
 * and therefore run on the shell fixture.
 */
#include <gtest/gtest.h>

#include <QSettings>

#include <optional>
#include <ostream>

#include "core/text/user_rights_text.h"
#include "settings/advanced_settings.h"
#include "settings/preference_pages.h"
#include "settings/privilege_boxes.h"
#include "settings/server_choice.h"
#include "settings/warning_settings.h"
#include "tests/shell/shell_fixture.h"

namespace {

using namespace dravik;

// ---- Preferences pages ----

struct PagesCase {
    // Becomes part of the gtest name, so it must be unique within its table and hold just letters
    // and digits.
    const char* name;
    int role;
    bool right0;
    QList<PreferencePage> pages;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PagesCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const PagesCase& c, std::ostream* os)
{
    *os << c.name;
}

class PreferencesPages : public ::testing::TestWithParam<PagesCase> { };

// Starts from value-initialised rights and sets position 0 alone, so a differing result between
// two rows of one role can come from nothing else. The list comparison also fixes the order of the
// pages.
TEST_P(PreferencesPages, DependOnUserTypeAndRightZero)
{
    UserRights rights{};
    rights[0] = GetParam().right0;
    EXPECT_EQ(PreferencePages::forMenu(GetParam().role, rights), GetParam().pages);
}

using P = PreferencePage;
// Right 0 matters for role 8: with it Advanced is added, without it the list ends at Colors. Roles
// 16 and 9 get Privileges and Advanced with the right off, while role 3 gets neither although its
// right is on.
INSTANTIATE_TEST_SUITE_P(Types, PreferencesPages,
    ::testing::Values(PagesCase{ "Administrator", 16, false, { P::TaskList, P::Colors, P::Privileges, P::Advanced } },
        PagesCase{ "ProjectManager", 9, false, { P::TaskList, P::Colors, P::Privileges, P::Advanced } },
        PagesCase{ "LeaderWithRightZero", 8, true, { P::TaskList, P::Colors, P::Advanced } },
        PagesCase{ "LeaderWithoutRightZero", 8, false, { P::TaskList, P::Colors } },
        PagesCase{ "TeamMember", 3, true, { P::TaskList, P::Colors } }),
    [](const auto& info) { return std::string(info.param.name); });

// forSideBar takes neither role nor rights, so the answer cannot depend on the user. A plain TEST
// may share the suite name because the parameterised tests register as Types/PreferencesPages.
TEST(PreferencesPages, TheSideBarButtonGivesTaskListAndAdvancedToEverybody)
{
    EXPECT_EQ(PreferencePages::forSideBar(), (QList<PreferencePage>{ P::TaskList, P::Advanced }));
}

// Starting from empty rights makes a stray second position show up as an extra y. Box 1219 sets
// index 5, 1218 index 4 and 1176 index 0; an id that is no privilege box, such as 1005, gives -1,
// which must not be used as an index.
TEST(PrivilegeBoxes, EachBoxSetsItsOwnPosition)
{
    EXPECT_EQ(UserRightsText::format(PrivilegeBoxes::withBox({}, 1219, true)), QStringLiteral("nnnnnynn"));
    EXPECT_EQ(UserRightsText::format(PrivilegeBoxes::withBox({}, 1218, true)), QStringLiteral("nnnnynnn"));
    EXPECT_EQ(UserRightsText::format(PrivilegeBoxes::withBox({}, 1176, true)), QStringLiteral("ynnnnnnn"));
    EXPECT_EQ(PrivilegeBoxes::positionOf(1005), -1);
}

// ---- Warning records ----

struct WarningCase {
    const char* name;
    WarningSettings settings;
    // Rows with true here leave the expected record out; aggregate initialisation zeroes those
    // members and the test returns before reading them.
    bool refused;
    // The record sent when not refused: switches and day counts.
    char on1, on2, on3;
    int days1, days2;
};

void PrintTo(const WarningCase& c, std::ostream* os)
{
    *os << c.name;
}

class WarningRecords : public ::testing::TestWithParam<WarningCase> { };

// rangeError is compared by presence, not by its content. The early return matters because a
// refused row has no expected record to compare with toRecord.
TEST_P(WarningRecords, OffSendsOneAndDaysOutOfRangeAreRefused)
{
    const WarningCase& c = GetParam();
    EXPECT_EQ(c.settings.rangeError().has_value(), c.refused);
    if (c.refused)
        return;
    const WarningSettingsRecord r = c.settings.toRecord();
    EXPECT_EQ(r.warnBeforeEnd, c.on1);
    EXPECT_EQ(r.daysBeforeEnd, c.days1);
    EXPECT_EQ(r.warnInactive, c.on2);
    EXPECT_EQ(r.inactiveDays, c.days2);
    EXPECT_EQ(r.warnNotComplete, c.on3);
}

// A count is checked only while its switch is on: { false, 0, true, 99999, false } passes and
// sends 1 in place of the 0. The first count may reach 999999 and is refused at 0 and 1000000; the
// second may reach 99999 and is refused at 100000.
INSTANTIATE_TEST_SUITE_P(Records, WarningRecords,
    ::testing::Values(WarningCase{ "AllOn", { true, 7, true, 3, true }, false, 'y', 'y', 'y', 7, 3 },
        WarningCase{ "OffSendsOne", { false, 7, false, 40, false }, false, 'n', 'n', 'n', 1, 1 },
        WarningCase{ "OffIgnoresItsCount", { false, 0, true, 99999, false }, false, 'n', 'y', 'n', 1, 99999 },
        WarningCase{ "Largest", { true, 999999, false, 1, true }, false, 'y', 'n', 'y', 999999, 1 },
        WarningCase{ "ZeroDays", { true, 0, false, 1, false }, true },
        WarningCase{ "MillionDays", { true, 1000000, false, 1, false }, true },
        WarningCase{ "InactiveTooLong", { false, 1, true, 100000, false }, true }),
    [](const auto& info) { return std::string(info.param.name); });

// The stored 12 is dropped on reading because its switch is 'n', so the settings hold 1 and send 1
// again. The 5 survives because its switch is 'y'.
TEST(WarningRecords, AWarningStoredOffOpensWithOneDay)
{
    WarningSettingsRecord stored;
    stored.warnBeforeEnd = 'n';
    stored.daysBeforeEnd = 12;
    stored.warnInactive = 'y';
    stored.inactiveDays = 5;
    stored.warnNotComplete = 'y';
    const WarningSettings s = WarningSettings::fromRecord(stored);
    EXPECT_EQ(s, (WarningSettings{ false, 1, true, 5, true }));
    EXPECT_EQ(s.toRecord().daysBeforeEnd, 1);
}

// ---- Configure Server ----

struct PortCase {
    const char* name;
    const char* text;
    std::optional<int> port;
    // Empty when the input is accepted, so in this table exactly one of port and refusal is set
    // per row.
    std::optional<QString> refusal;
};

void PrintTo(const PortCase& c, std::ostream* os)
{
    *os << c.name;
}

class ServerPorts : public ::testing::TestWithParam<PortCase> { };

// The server name is filled in, which leaves the port text as the sole reason for a refusal.
TEST_P(ServerPorts, OnlyOneTo65535IsTaken)
{
    const QString text = QString::fromLatin1(GetParam().text);
    EXPECT_EQ(ServerChoice::port(text), GetParam().port);
    EXPECT_EQ(ServerChoice::refusal(QStringLiteral("quorvex"), text), GetParam().refusal);
}

// Empty text, letters and "0" are answered with the request to choose a server, while -1 and 65536
// get the range message. 65535 is the last port taken.
INSTANTIATE_TEST_SUITE_P(Ports, ServerPorts,
    ::testing::Values(PortCase{ "Empty", "", std::nullopt, ServerChoice::kChooseServer },
        PortCase{ "Zero", "0", std::nullopt, ServerChoice::kChooseServer },
        PortCase{ "NotANumber", "abc", std::nullopt, ServerChoice::kChooseServer },
        PortCase{ "Highest", "65535", 65535, std::nullopt },
        PortCase{ "AboveRange", "65536", std::nullopt, ServerChoice::kPortRange },
        PortCase{ "Negative", "-1", std::nullopt, ServerChoice::kPortRange }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServerChoice, AServerMustBeChosen)
{
    EXPECT_EQ(ServerChoice::refusal(QString(), QStringLiteral("6900")), ServerChoice::kChooseServer);
}

// Entries come back in lower case, and the short host "Alpha" selects "alpha.example". A host that
// matches no entry is added and selected, as gamma is beside beta, but an empty list stays empty
// and selects nothing.
TEST(ServerChoice, TheCurrentHostSelectsTheServerFoundInAnyCase)
{
    const auto offer = ServerChoice::offer({ QStringLiteral("Beta"), QStringLiteral("ALPHA.example") }, "Alpha");
    EXPECT_EQ(offer.entries, (QStringList{ "alpha.example", "beta" }));
    EXPECT_EQ(offer.selected, QStringLiteral("alpha.example"));

    const auto added = ServerChoice::offer({ QStringLiteral("beta") }, QStringLiteral("Gamma"));
    EXPECT_EQ(added.entries, (QStringList{ "beta", "gamma" }));
    EXPECT_EQ(added.selected, QStringLiteral("gamma"));

    const auto none = ServerChoice::offer({}, QStringLiteral("gamma"));
    EXPECT_TRUE(none.entries.isEmpty());
    EXPECT_TRUE(none.selected.isEmpty());
}

// ---- Advanced settings ----

class AdvancedSettingsTest : public shelltest::ShellTest { };

TEST_F(AdvancedSettingsTest, TheStartLimitIsTheStoredOneOrTwo)
{
    // An empty optional stands for a key that is absent, as opposed to one holding unusable text.
    // Both fall back to 2, as do zero and negative numbers.
    const std::pair<std::optional<QString>, int> cases[] = {
        { std::nullopt, 2 },
        { QStringLiteral("0"), 2 },
        { QStringLiteral("-3"), 2 },
        { QStringLiteral("abc"), 2 },
        { QStringLiteral("1"), 1 },
        { QStringLiteral("5"), 5 },
    };
    for (const auto& [stored, limit] : cases) {
        QSettings settings(QSettings::defaultFormat(), QSettings::UserScope, AdvancedSettings::kOrganization,
            AdvancedSettings::kApplication);
        // The rounds share one key, so the missing case has to be produced by removing whatever is
        // stored there.
        if (stored)
            settings.setValue(QStringLiteral("settings/rlimit"), *stored);
        else
            settings.remove(QStringLiteral("settings/rlimit"));
        // Writes the change out now; otherwise this object would leave it for the event loop or
        // its destructor, after startLimit has read.
        settings.sync();
        EXPECT_EQ(AdvancedSettings::startLimit(), limit) << (stored ? stored->toStdString() : "missing");
    }
}

TEST_F(AdvancedSettingsTest, ValuesAreKeptAsText)
{
    ASSERT_TRUE(AdvancedSettings::writeLimit(4));
    ASSERT_TRUE(AdvancedSettings::writeDefaultPredecessor(true));
    QSettings settings(QSettings::defaultFormat(), QSettings::UserScope, AdvancedSettings::kOrganization,
        AdvancedSettings::kApplication);
    EXPECT_EQ(settings.value(QStringLiteral("settings/rlimit")).toString(), QStringLiteral("4"));
    // A bool variant would turn into "true" here, so "1" pins the form in which the switch is
    // written.
    EXPECT_EQ(settings.value(QStringLiteral("settings/defpred")).toString(), QStringLiteral("1"));
    EXPECT_EQ(AdvancedSettings::startLimit(), 4);
    EXPECT_TRUE(AdvancedSettings::defaultPredecessor());
    ASSERT_TRUE(AdvancedSettings::writeDefaultPredecessor(false));
    EXPECT_FALSE(AdvancedSettings::defaultPredecessor());
}

} // namespace
