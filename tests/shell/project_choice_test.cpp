/*
 * Checks how a project list is narrowed down, with records built in memory and no dialog or server
 * call. One test covers the filtered and sorted ids of the login list, and two table-driven suites
 * cover the plan picked at start-up and the list entry selected for a given id. Each table row
 * carries its own input and expected result.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "shell/project_choice.h"
#include "tests/shell/shell_fixture.h"

namespace {

using dravik::ProjectChoice;
using shelltest::projectRecord;

TEST(ProjectChoice, TheLoginListLeavesOutDeletedForeignLockedAndHiddenProjects)
{
    // Each of the four unwanted records differs from a usable one in a single way: a leading star,
    // client type b, the locked flag or the hidden flag. The two usable ones are given as beta,
    // Alpha and must come back in sorted order.
    const QList<dravik::ProjectDetailsRecord> records{ projectRecord(QStringLiteral("beta")),
        projectRecord(QStringLiteral("*gone")), projectRecord(QStringLiteral("other"), 'b'),
        projectRecord(QStringLiteral("locked"), 'a', 'y'), projectRecord(QStringLiteral("hidden"), 'a', 'n', 'y'),
        projectRecord(QStringLiteral("Alpha")) };
    EXPECT_EQ(ProjectChoice::usableIds(records), QStringList({ QStringLiteral("Alpha"), QStringLiteral("beta") }));
}

struct OnlyPlanCase {
    const char* name;
    QList<dravik::ProjectDetailsRecord> records;
    QString picked;
};

// GoogleTest finds this by the argument's type and prints the case name in failures instead of the
// raw bytes.
void PrintTo(const OnlyPlanCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartUpPick : public ::testing::TestWithParam<OnlyPlanCase> { };

TEST_P(StartUpPick, PicksTheOnlyPlanOfThisProgram)
{
    // An empty string stands both for no plan and for more than one, so the caller gets an id only
    // when the choice is unambiguous.
    EXPECT_EQ(ProjectChoice::onlyPlan(GetParam().records), GetParam().picked);
}

INSTANTIATE_TEST_SUITE_P(Listings, StartUpPick,
    ::testing::Values(OnlyPlanCase{ "None", {}, QString() },
        OnlyPlanCase{ "One", { projectRecord(QStringLiteral("p1")) }, QStringLiteral("p1") },
        OnlyPlanCase{ "OneAmongDeletedAndForeign",
            { projectRecord(QStringLiteral("*old")), projectRecord(QStringLiteral("p1")),
                projectRecord(QStringLiteral("xls"), 'b') },
            QStringLiteral("p1") },
        // Start-up counts locked and hidden plans too: only the dialog leaves them out.
        OnlyPlanCase{ "LockedCountsAtStartUp",
            { projectRecord(QStringLiteral("p1")), projectRecord(QStringLiteral("p2"), 'a', 'y') }, QString() },
        OnlyPlanCase{ "Two", { projectRecord(QStringLiteral("p1")), projectRecord(QStringLiteral("p2")) }, QString() }),
    [](const auto& info) { return std::string(info.param.name); });

// An index of -1 is expected only for an empty list; a list without a match still gives 0.
struct SelectCase {
    const char* name;
    QStringList ids;
    QString current;
    int index;
};

void PrintTo(const SelectCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrefixSelection : public ::testing::TestWithParam<SelectCase> { };

TEST_P(PrefixSelection, SearchesFromTheSecondEntryAndWraps)
{
    // With p, p2 and the id p, the search starts at index 1, where p2 already begins with p, so
    // the result is 1 and entry 0 is not reached.
    EXPECT_EQ(ProjectChoice::selectIndex(GetParam().ids, GetParam().current), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Lists, PrefixSelection,
    ::testing::Values(SelectCase{ "EmptyList", {}, QStringLiteral("a"), -1 },
        SelectCase{ "NoMatchTakesTheFirst", { QStringLiteral("a1"), QStringLiteral("b1") }, QStringLiteral("z"), 0 },
        SelectCase{ "ExactMatch", { QStringLiteral("a1"), QStringLiteral("b1") }, QStringLiteral("b1"), 1 },
        SelectCase{ "CaseBlind", { QStringLiteral("a1"), QStringLiteral("B1") }, QStringLiteral("b"), 1 },
        // The exact id as first entry is found only after the longer one that follows it.
        SelectCase{ "PrefixOfALaterId", { QStringLiteral("p"), QStringLiteral("p2") }, QStringLiteral("p"), 1 },
        SelectCase{ "WrapsToTheFirst", { QStringLiteral("p1"), QStringLiteral("q") }, QStringLiteral("p1"), 0 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
