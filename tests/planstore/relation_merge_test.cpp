#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "planstore/relation_merge.h"

namespace {

using dravik::PredecessorReports;
using dravik::RelationMerge;
using dravik::TaskResourceAssignment;

struct LinkCase {
    const char* name;
    PredecessorReports base, mine, theirs, merged;
    std::vector<int> dropped; // what had no slot left
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class PredecessorMerge : public testing::TestWithParam<LinkCase> { };

TEST_P(PredecessorMerge, EachSidesAdditionsAndRemovalsStay)
{
    const LinkCase& c = GetParam();
    std::vector<int> dropped;
    EXPECT_EQ(RelationMerge::predecessors(c.base, c.mine, c.theirs, &dropped), c.merged);
    EXPECT_EQ(dropped, c.dropped);
}

// Where the plan's places are known they decide the order: another session's link to a task above
// this session's new one comes first.
TEST(PredecessorMergeInPlan, LinksStandInThePlansOrder)
{
    const auto place = [](int reportNo) -> qsizetype { return reportNo == 9 ? -1 : reportNo; };
    EXPECT_EQ(RelationMerge::predecessors({}, { 3 }, { 1 }, nullptr, place), (PredecessorReports{ 1, 3 }));
    EXPECT_EQ(RelationMerge::predecessors({ 5 }, { 4, 5 }, { 5, 2 }, nullptr, place), (PredecessorReports{ 2, 4, 5 }));
    // A task the plan does not hold yet stays behind the link it followed.
    EXPECT_EQ(RelationMerge::predecessors({}, { 6 }, { 1, 9 }, nullptr, place), (PredecessorReports{ 1, 9, 6 }));
}

INSTANTIATE_TEST_SUITE_P(Cases, PredecessorMerge,
    testing::Values(LinkCase{ "NoChange", { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2 } },
        LinkCase{ "MovedInThePlan", { 1, 2 }, { 2, 1 }, { 1, 2 }, { 2, 1 } },
        LinkCase{ "AddedHereAboveAnExistingOne", { 15 }, { 14, 15 }, { 15 }, { 14, 15 } },
        LinkCase{ "AddedThereAboveAnExistingOne", { 15 }, { 15 }, { 14, 15 }, { 14, 15 } },
        LinkCase{ "AddedOnBothSidesAroundOneLink", { 2 }, { 1, 2 }, { 2, 3 }, { 1, 2, 3 } },
        LinkCase{ "AddedHere", { 1 }, { 1, 3 }, { 1 }, { 1, 3 } },
        LinkCase{ "AddedThere", { 1 }, { 1 }, { 1, 4 }, { 1, 4 } },
        LinkCase{ "AddedOnBothSides", { 1 }, { 1, 3 }, { 1, 4 }, { 1, 4, 3 } },
        LinkCase{ "RemovedHereAddedThere", { 1, 2 }, { 2 }, { 1, 2, 4 }, { 2, 4 } },
        LinkCase{ "RemovedThereAddedHere", { 1, 2 }, { 1, 2, 3 }, { 2 }, { 2, 3 } },
        LinkCase{ "AddedAlike", {}, { 5 }, { 5 }, { 5 } }, LinkCase{ "RemovedAlike", { 5 }, {}, {}, {} },
        LinkCase{ "NoMoreThanTheSlotsHold", { 1 }, { 1, 2, 3, 4 }, { 1, 5, 6, 7 }, { 1, 5, 6, 7, 2, 3 }, { 4 } }),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TaskResourceAssignment res(const char* id, int units, double cost = 0.0)
{
    return TaskResourceAssignment{ QString::fromLatin1(id), units, cost, false };
}

std::vector<std::string> ids(const std::vector<TaskResourceAssignment>& list)
{
    std::vector<std::string> out;
    for (const TaskResourceAssignment& a : list)
        out.push_back(a.m_strResourceId.toStdString() + " " + std::to_string(a.m_nUnits));
    return out;
}

TEST(AssignmentMerge, EachSidesResourcesStayAndOnlyOneResourceChangedTwoWaysConflicts)
{
    const std::vector<TaskResourceAssignment> base{ res("ann", 1), res("bob", 1), res("cy", 1) };
    // Here: bob removed, cy to 2 units, dan added. There: ann to 3 units, cy to 4 units, eve added.
    const std::vector<TaskResourceAssignment> mine{ res("ann", 1), res("cy", 2), res("dan", 1) };
    const std::vector<TaskResourceAssignment> theirs{ res("ann", 3), res("bob", 1), res("cy", 4), res("eve", 1) };
    EXPECT_EQ(RelationMerge::assignmentConflicts(base, mine, theirs), QStringList{ QStringLiteral("cy") });
    EXPECT_EQ(ids(RelationMerge::assignments(base, mine, theirs, false)),
        (std::vector<std::string>{ "ann 3", "cy 4", "eve 1", "dan 1" }));
    EXPECT_EQ(ids(RelationMerge::assignments(base, mine, theirs, true)),
        (std::vector<std::string>{ "ann 3", "cy 2", "eve 1", "dan 1" }));
    // A removal against a change is a conflict too; the same change on both sides is none.
    EXPECT_EQ(RelationMerge::assignmentConflicts(
                  base, { res("ann", 1), res("cy", 1) }, { res("ann", 1), res("bob", 5), res("cy", 1) }),
        QStringList{ QStringLiteral("bob") });
    EXPECT_TRUE(RelationMerge::assignmentConflicts(base, { res("ann", 2) }, { res("ann", 2) }).isEmpty());
    // Two amounts alone are no conflict: they follow each side's dates and are priced again.
    EXPECT_TRUE(
        RelationMerge::assignmentConflicts({ res("ann", 1, 10.0) }, { res("ann", 1, 20.0) }, { res("ann", 1, 30.0) })
            .isEmpty());
    // Amounts compare as the assignment text keeps them.
    EXPECT_TRUE(RelationMerge::alike(res("ann", 1, 10.0001), res("ann", 1, 10.0)));
    EXPECT_FALSE(RelationMerge::alike(res("ann", 1, 10.001), res("ann", 1, 10.0)));
}

} // namespace
