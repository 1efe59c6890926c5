// The resource sheet's Information page as data: how it opens by row type and viewer, what it
// refuses, and the texts it gives the grid.
#include "core/session.h"
#include "resources/information_page_rules.h"
#include "resources/new_manager_rules.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

using Page = InformationPageState;

// A viewer may edit only rows whose type ranks below what the role can hand out. For such a row
// the type list shrinks to what the viewer may assign; for a row out of reach the full list comes
// back with the fields disabled, so that the row's own type can still be shown.
TEST(InformationPage, OpensByTheRowsTypeAndTheViewersType)
{
    struct Case {
        const char* what;
        ResourceRow row;
        int role;
        bool human;
        QStringList types;
        QString type;
        bool everythingDisabled;
    };
    // A row without any text stands for a new resource, which opens as a "Team Member" whatever
    // the viewer's role.
    const ResourceRow empty;
    const ResourceRow pm{ "pm", "Max", "Project Manager", "1 u/d", "9.000 /d", "m@x" };
    const ResourceRow pl{ "pl", "Pia", "Project Leader", "1 u/d", "9.000 /d", "" };
    const ResourceRow tm{ "tm", "Tim", "Team Member", "1 u/d", "9.000 /d", "" };
    // The pairs to compare are the same row under two roles: the leader row is editable for a
    // manager but locked for a leader, and the manager row is locked for a manager but editable
    // for an administrator. In the last row, a type outside the thing types is added to the list
    // so that it can stay selected.
    const Case cases[] = {
        { "new, administrator", empty, Session::kAdministrator, true, InformationPageRules::kPeopleTypes, "Team Member",
            false },
        { "new, manager", empty, Session::kProjectManager, true, { "Project Leader", "Team Member" }, "Team Member",
            false },
        { "new, team member", empty, 3, true, { "Team Member" }, "Team Member", false },
        { "manager row, manager", pm, Session::kProjectManager, true, InformationPageRules::kPeopleTypes,
            "Project Manager", true },
        { "leader row, manager", pl, Session::kProjectManager, true, { "Project Leader", "Team Member" },
            "Project Leader", false },
        { "leader row, leader", pl, Session::kProjectLeader, true, InformationPageRules::kPeopleTypes, "Project Leader",
            true },
        { "member row, leader", tm, Session::kProjectLeader, true, { "Team Member" }, "Team Member", false },
        { "manager row, administrator", pm, Session::kAdministrator, true, InformationPageRules::kPeopleTypes,
            "Project Manager", false },
        { "reviewer row", ResourceRow{ "r", "Rev", "Reviewer", "0 u/d", "0.000 /d", "r@x" }, Session::kAdministrator,
            false, InformationPageRules::kThingTypes + QStringList{ "Reviewer" }, "Reviewer", false },
    };
    for (const Case& c : cases) {
        const Page page = InformationPageRules::open(c.row, false, true, 1, c.role);
        EXPECT_EQ(page.human, c.human) << c.what;
        EXPECT_EQ(page.types, c.types) << c.what;
        EXPECT_EQ(page.type, c.type) << c.what;
        // True only when all four fields are disabled together, so an expected false promises no
        // more than that at least one of them is enabled.
        EXPECT_EQ(!page.idEnabled && !page.nameEnabled && !page.typeEnabled && !page.costEnabled, c.everythingDisabled)
            << c.what;
    }
}

TEST(InformationPage, AThingOpensWithItsAvailabilityCostAndUnit)
{
    // The cell texts are taken apart here: "4 u/d" gives the number 4, and "12.500 /u" is cut at
    // the slash, which leaves the blank in "12.500 ". The row's e-mail is dropped because a thing
    // has none.
    const Page page = InformationPageRules::open(
        ResourceRow{ "m", "Lathe", "Machine", "4 u/d", "12.500 /u", "x@y" }, false, true, 1, Session::kAdministrator);
    EXPECT_FALSE(page.human);
    EXPECT_EQ(page.type, QStringLiteral("Machine"));
    EXPECT_EQ(page.availability, 4);
    EXPECT_TRUE(page.availabilityEnabled);
    EXPECT_EQ(page.cost, QStringLiteral("12.500 "));
    EXPECT_EQ(page.units, QStringList{ "per Unit" });
    EXPECT_TRUE(page.email.isEmpty());
    EXPECT_FALSE(page.emailEnabled);

    // For a person, availability is fixed at 1 and sharable is fixed on; both are shown but cannot
    // be changed.
    const Page person = InformationPageRules::open(ResourceRow{}, false, true, 1, Session::kAdministrator);
    EXPECT_EQ(person.availability, 1);
    EXPECT_FALSE(person.availabilityEnabled);
    EXPECT_TRUE(person.sharable);
    EXPECT_FALSE(person.sharableEnabled);
    EXPECT_EQ(person.unit, QStringLiteral("per day"));

    // Only the third argument differs from the calls above. With false the ID is locked even for
    // an administrator.
    const Page stored = InformationPageRules::open(
        ResourceRow{ "tm", "Tim", "Team Member", "1 u/d", "1 /d", "" }, false, false, 1, Session::kAdministrator);
    EXPECT_FALSE(stored.idEnabled);
    EXPECT_EQ(stored.focus, Page::kId); // the grid's column still chooses
    EXPECT_EQ(
        InformationPageRules::open(ResourceRow{ "m", "L", "Machine", "1 u/d", "1 /u", "" }, false, true, 6, 16).focus,
        Page::kId);
    // A row with nothing but an ID keeps that ID on the page. The grid's first typed key has to
    // arrive in the sheet this way.
    EXPECT_EQ(InformationPageRules::open(ResourceRow{ "a" }, false, true, 1, 16).id, QStringLiteral("a"));
}

TEST(InformationPage, OutputTexts)
{
    struct Case {
        bool human;
        QString cost;
        QString unit;
        int availability;
        QString expectedCost;
        QString expectedAvailability;
    };
    // output() trims the cost, puts a zero before a leading point, turns an empty cost into
    // "0.000" and appends the unit's letter. So ".5" per day becomes "0.5 /d", and " 7 " per unit
    // becomes "7 /u". An availability of 0 is kept for a thing.
    const Case cases[] = {
        { true, "", "per day", 1, "0.000 /d", "1 u/d" },
        { true, ".5", "per day", 1, "0.5 /d", "1 u/d" },
        { true, "8  ", "per hour", 1, "8 /h", "1 u/d" },
        { false, " 7 ", "per unit", 3, "7 /u", "3 u/d" },
        { false, "", "per unit", 0, "0.000 /u", "0 u/d" },
    };
    for (const Case& c : cases) {
        Page page;
        page.human = c.human;
        page.id = "x";
        page.cost = c.cost;
        page.unit = c.unit;
        page.availability = c.availability;
        const ResourceRow row = InformationPageRules::output(page);
        EXPECT_EQ(row.cost, c.expectedCost) << c.cost.toStdString();
        EXPECT_EQ(row.availability, c.expectedAvailability);
    }
}

TEST(InformationPage, ChecksBeforeThePageIsLeft)
{
    struct Case {
        QString id;
        QString name;
        QString email;
        bool human;
        Page::Field focus; // kNone: accepted
        QString message;
    };
    // A name of blanks counts as missing, and the e-mail's form is checked only for people. The
    // last rows hold '>', ',' or a line break, the characters that frame and separate the fields
    // of a resource record such as "<h,pl,Pia,...>", so a field must not contain them.
    const Case cases[] = {
        { "", "Tim", "", true, Page::kId, "Please enter all the details before trying to add the resource" },
        { "tm", "  ", "", true, Page::kName, "Please enter all the details before trying to add the resource" },
        { "9tm", "Tim", "", true, Page::kId,
            "Resource ID cannot start with a number.Please enter another resource ID that starts with an alphabet." },
        { "other", "Tim", "", true, Page::kId,
            "A resource with the same id 'other' already exists, enter a unique id" },
        { "tm", "Tim", "tim.x", true, Page::kEmail,
            "The email address seems to be wrong, please enter a correct email address" },
        { "tm", "Tim", "t@x", true, Page::kNone, "" },
        { "tm", "Tim", "nothing", false, Page::kNone, "" },
        { "t>m", "Tim", "", true, Page::kId, "" },
        { "tm", "Tim, Jr", "", true, Page::kName, "" },
        { "tm", "Tim", "t@x,u@x", true, Page::kEmail, "" },
        { "tm", "Tim\nLine", "", true, Page::kName, "" },
    };
    for (const Case& c : cases) {
        Page page;
        page.id = c.id;
        page.name = c.name;
        page.email = c.email;
        page.human = c.human;
        page.type = c.human ? "Team Member" : "Machine";
        // The second argument lists the IDs already taken, here just "other".
        const auto fault = InformationPageRules::check(page, { "other" });
        EXPECT_EQ(fault ? fault->focus : Page::kNone, c.focus) << c.id.toStdString() << c.name.toStdString();
        // An empty message in the table means that only the focus is compared, not that the fault
        // has no text.
        if (fault && !c.message.isEmpty())
            EXPECT_EQ(fault->message, c.message);
    }
}

TEST(InformationPage, KeyFilters)
{
    for (const QChar c : QStringLiteral("-. #,@"))
        EXPECT_TRUE(InformationPageRules::idRefuses(c)) << c.toLatin1();
    // Digits pass the key filter even though an ID must not start with one. The filter sees a
    // single character without its position, so that rule is left to check().
    for (const QChar c : QStringLiteral("aZ9[{"))
        EXPECT_FALSE(InformationPageRules::idRefuses(c)) << c.toLatin1();
    // The second argument is the text already in the field; it decides whether a point is still
    // allowed. After "12" it is, after "1.2" it is not.
    EXPECT_TRUE(InformationPageRules::costAccepts(u'5', "1.2"));
    EXPECT_TRUE(InformationPageRules::costAccepts(u'.', "12"));
    EXPECT_FALSE(InformationPageRules::costAccepts(u'.', "1.2"));
    EXPECT_FALSE(InformationPageRules::costAccepts(u'a', ""));
}

TEST(NewManager, RefusesWhatTheWizardCannotUse)
{
    struct Case {
        QString id;
        QString name;
        double cost;
        QString email;
        std::optional<NewManagerRules::Field> focus;
    };
    // Unlike the Information page, an empty name is accepted here. Leading blanks in the ID are no
    // fault, but an ID of nothing except blanks is.
    const Case cases[] = {
        { "  ", "Max", 1, "", NewManagerRules::kId },
        { "mx", "Max", 1, "max.x", NewManagerRules::kEmail },
        { "mx", "Max", -1, "", NewManagerRules::kCost },
        { "mx", "Max, Jr", 0, "", NewManagerRules::kName },
        { "  mx", "", 0, "", std::nullopt },
        { "mx", "Max", 2.5, "m@x", std::nullopt },
    };
    for (const Case& c : cases) {
        const auto fault = NewManagerRules::check(c.id, c.name, c.cost, c.email);
        EXPECT_EQ(fault ? std::optional(fault->focus) : std::nullopt, c.focus) << c.id.toStdString();
    }
    // The result is dereferenced without a test, which holds because "mx" without an @ is a fault
    // and the empty name before it is not.
    EXPECT_EQ(
        NewManagerRules::check("mx", "", 1, "mx")->message, QStringLiteral("The email address seems to be wrong"));
    EXPECT_EQ(NewManagerRules::trimmedId("  mx"), QStringLiteral("mx"));
}

} // namespace
} // namespace dravik
