/*
 * Checks the steps between the daily series and a graph: grouping days into weeks, months or
 * years, the state that holds days, scale and graph type, and the choice of resources.
 * GraphSeriesState keeps the days and gives columns for its current scale; UsageState adds the
 * resource list and the filter text on top of it. The filter text is turned into a group or a
 * single resource, and that decides whether a line graph is possible. The last test covers which
 * entry is selected when the list of choices is filled again.
 */
#include "graphs/graph_columns.h"
#include "graphs/graph_series_state.h"
#include "graphs/resource_filter.h"
#include "graphs/usage_state.h"
#include "graphs_fixture.h"

#include <gtest/gtest.h>

namespace dravik::graphs {
namespace {

using graphstest::makeDays;
using graphstest::use;

// A Monday three days before the end of a month, so weeks start evenly while the first month is a
// short one.
const QDate kMonday(2024, 1, 29);

TEST(Rebucket, TenDaysFromAMondayMakeAWeekOfSevenAndOneOfThree)
{
    QList<CostDayNode> days = makeDays(kMonday, 10);
    // Day 8 is the second day of the second week, which holds days 7 to 9.
    days[8].entries = { use("A", 1.0, { 1 }) };
    const GraphColumns weeks = rebucket(days, Scale::Weekly);
    ASSERT_EQ(weeks.size(), 2);
    EXPECT_EQ(weeks[0].date, kMonday);
    EXPECT_TRUE(weeks[0].entries.isEmpty()); // a week without work still gives a column
    EXPECT_EQ(weeks[1].date, kMonday.addDays(7));
    EXPECT_EQ(weeks[1].entries.size(), 1);
}

TEST(Rebucket, MonthsAndYearsFollowTheCalendarFromTheSeriesFirstDay)
{
    const QList<CostDayNode> days = makeDays(kMonday, 340); // 29 January 2024 to 2 January 2025
    const GraphColumns months = rebucket(days, Scale::Monthly);
    // January 2024 to January 2025, both cut short by the series, make 13 columns.
    ASSERT_EQ(months.size(), 13);
    // The first column carries the first day of the series, not the first of its month; later ones
    // start on the first.
    EXPECT_EQ(months[0].date, kMonday);
    EXPECT_EQ(months[1].date, QDate(2024, 2, 1));
    EXPECT_EQ(months[12].date, QDate(2025, 1, 1));
    const GraphColumns years = rebucket(days, Scale::Yearly);
    ASSERT_EQ(years.size(), 2);
    EXPECT_EQ(years[0].date, kMonday);
    EXPECT_EQ(years[1].date, QDate(2025, 1, 1));
}

TEST(Rebucket, MergesAResourceOverTheDaysOfAPeriod)
{
    QList<CostDayNode> days = makeDays(kMonday, 7);
    days[0].entries = { use("B", 4.0, { 7 }), use("A", 10.0, { 5 }) };
    days[1].entries = { use("A", 2.5, { 5 }) };
    days[2].entries = { use("A", 1.0, { 6, 5 }), use("C", 1.0, { 6 }) };
    const GraphColumns weeks = rebucket(days, Scale::Weekly);
    ASSERT_EQ(weeks.size(), 1);
    const QList<ColumnEntry>& e = weeks[0].entries;
    ASSERT_EQ(e.size(), 3);
    // In the order the resources first appear; counts are task-days, numbers kept once.
    EXPECT_EQ(e[0], (ColumnEntry{ "B", 4.0, 1, { 7 } }));
    // Amounts add up, 10 + 2.5 + 1 = 13.5, and so do the tasks of each day, 1 + 1 + 2 = 4. Task 5
    // occurs on all three days but is listed once, after the newer 6.
    EXPECT_EQ(e[1], (ColumnEntry{ "A", 13.5, 4, { 6, 5 } }));
    EXPECT_EQ(e[2], (ColumnEntry{ "C", 1.0, 1, { 6 } }));
}

TEST(Rebucket, TaskFiveTwiceInAWeekCountsTwoAndIsListedOnce)
{
    QList<CostDayNode> days = makeDays(kMonday, 7);
    days[1].entries = { use("A", 3.0, { 5 }) };
    days[3].entries = { use("A", 3.0, { 5 }) };
    const GraphColumns weeks = rebucket(days, Scale::Weekly);
    // Two days with one task each give a count of 2, though there is only one number to list.
    EXPECT_EQ(weeks[0].entries, (QList<ColumnEntry>{ { "A", 6.0, 2, { 5 } } }));
}

TEST(Rebucket, PeriodsAreCopiesOfTheDays)
{
    GraphSeriesState state;
    QList<CostDayNode> days = makeDays(kMonday, 3);
    days[0].entries = { use("A", 1.0, { 1 }) };
    state.setDays(days);
    state.setScale(Scale::Weekly);
    // Taken while the scale is weekly and before the days are replaced, so later changes to the
    // state must not reach it.
    const GraphColumns before = state.periods();
    // Emptied first, then switched to daily, so that columns() has to show the new, empty days.
    state.setDays({});
    state.setScale(Scale::Daily);
    EXPECT_EQ(before[0].entries[0].amount, 1.0);
    EXPECT_TRUE(state.columns().isEmpty());
}

TEST(GraphSeriesState, TogglesRunTheScalesAndTypesInTurn)
{
    GraphSeriesState state;
    state.setDays(makeDays(kMonday, 40));
    // A new state starts out daily, so the round begins with weekly and ends where it started.
    const Scale expected[] = { Scale::Weekly, Scale::Monthly, Scale::Yearly, Scale::Daily };
    for (Scale s : expected) {
        state.toggleScale();
        EXPECT_EQ(state.scale(), s);
    }
    // Back on the daily scale there is again one column for each of the 40 days; grouping has not
    // used them up.
    EXPECT_EQ(state.columns().size(), 40);
    EXPECT_EQ(state.type(), GraphType::Bar);
    state.toggleType();
    EXPECT_EQ(state.type(), GraphType::Line);
    state.toggleType();
    EXPECT_EQ(state.type(), GraphType::Bar);
}

QList<CResourceRecord> abc()
{
    // One resource for each outcome: a team member, a material resource and a project manager.
    // There is no project leader, so that group comes out empty.
    return { { "A", {}, "Team Member" }, { "B", {}, "Printer" }, { "C", {}, "Project Manager" } };
}

TEST(ResourceFilter, GroupsTakeTheListsResourcesByType)
{
    struct Case {
        const char* text;
        ResourceFilter::Kind kind;
        QStringList ids;
    };
    // A group has to be written exactly, capitals included. Other text is taken as the id of a
    // single resource without looking it up, and a group that matches nobody stays a group with no
    // ids.
    const Case cases[] = {
        { "All Resources", ResourceFilter::AllResources, { "A", "B", "C" } },
        { "All Human Resources", ResourceFilter::HumanResources, { "A", "C" } },
        { "All Material Resources", ResourceFilter::MaterialResources, { "B" } },
        { "All Project Managers", ResourceFilter::ProjectManagers, { "C" } },
        { "All Project Leaders", ResourceFilter::ProjectLeaders, {} },
        { "All Team Members", ResourceFilter::TeamMembers, { "A" } },
        { "Team Member", ResourceFilter::SingleResource, { "Team Member" } }, // a type, not a group
        { "all resources", ResourceFilter::SingleResource, { "all resources" } },
        { "", ResourceFilter::SingleResource, { "" } },
        { "Z", ResourceFilter::SingleResource, { "Z" } }, // need not be in the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BuildResourceFilter(QString::fromLatin1(c.text), abc()), (ResourceFilter{ c.kind, c.ids }));
    }
}

TEST(UsageState, LineGraphOnlyForASingleResource)
{
    UsageState state;
    const std::pair<const char*, bool> cases[] = { { "", false }, { "All Resources", false },
        { "All Team Members", false }, { "A", true }, { "Team Member", true } };
    // The decision rests on the text alone: no resources were set, and "A" still allows a line
    // graph.
    for (const auto& [text, enabled] : cases) {
        state.setFilterText(QString::fromLatin1(text));
        EXPECT_EQ(state.lineGraphEnabled(), enabled) << text;
    }
}

TEST(UsageState, AGroupSwitchesToBarsAndAResourceKeepsThem)
{
    UsageState state;
    // Set on the series directly, so the state has a line graph before a group is selected.
    state.series().setType(GraphType::Line);
    state.selectFilterText(QStringLiteral("All Resources"));
    EXPECT_EQ(state.series().type(), GraphType::Bar);
    // Going back to a resource does not bring the earlier line graph back; the user has to choose
    // it again.
    state.selectFilterText(QStringLiteral("A"));
    EXPECT_EQ(state.series().type(), GraphType::Bar);
    state.series().setType(GraphType::Line);
    // From one resource to another the line graph stays, since both allow it.
    state.selectFilterText(QStringLiteral("B"));
    EXPECT_EQ(state.series().type(), GraphType::Line);
}

TEST(UsageState, RefreshKeepsTheScaleAndTheFilter)
{
    UsageState state;
    state.setResources(abc());
    state.setFilterText(QStringLiteral("All Human Resources"));
    state.refresh(makeDays(kMonday, 14));
    // Set between the two refreshes, so the second one has to group the new days by month on its
    // own.
    state.runScale(Scale::Monthly);
    QList<CostDayNode> edited = makeDays(kMonday, 40);
    // Day 35 is 4 March, which falls in the third month column.
    edited[35].entries = { use("A", 1.0, { 9 }) };
    state.refresh(edited);
    EXPECT_EQ(state.series().scale(), Scale::Monthly);
    // Worked out from the list given by setResources: B is a printer and not a human resource.
    EXPECT_EQ(state.filter().resourceIds, (QStringList{ "A", "C" }));
    ASSERT_EQ(state.series().columns().size(), 3); // 29 January to 8 March
    // value(0) gives a default entry when the list is empty, so a failure shows as a wrong id and
    // not as a crash.
    EXPECT_EQ(state.series().columns()[2].entries.value(0).resourceId, "A");
}

TEST(UsageChoices, RefillSelectsTheRememberedTextOrTheFirstResource)
{
    struct Case {
        QStringList ids;
        const char* remembered;
        int selected;
    };
    // The six group texts take indexes 0 to 5, so the first resource is 6. A full match that
    // ignores case wins; failing that, an entry that begins with the text, as "All Team" finds
    // "All Team Members" at 5; failing that, the first resource. Without resources or a match the
    // result is -1.
    const Case cases[] = {
        { { "Bo", "Bob" }, "Bo", 6 },
        { { "Bo", "Bob" }, "bob", 7 },
        { { "Bo" }, "Bob", 6 }, // Bob was deleted meanwhile
        { { "Bo", "Bob" }, "", 6 },
        { { "Bo" }, "All Team", 5 },
        { {}, "", -1 },
        { {}, "Bob", -1 },
        { { "A", "B" }, "A", 6 }, // the resource, not "All Resources" that begins like it
        { { "B", "a" }, "A", 7 },
        { { "Al" }, "All Resources", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remembered);
        const UsageChoices choices = makeUsageChoices(c.ids, QString::fromLatin1(c.remembered));
        // The groups stay in front of the resources in every case, which the selected index counts
        // on.
        EXPECT_EQ(choices.items, resourceGroupTexts() + c.ids);
        EXPECT_EQ(choices.selected, c.selected);
    }
}

} // namespace
} // namespace dravik::graphs
