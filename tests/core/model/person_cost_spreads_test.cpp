#include "core/model/person_cost_spreads.h"

#include <gtest/gtest.h>

#include <map>

namespace dravik {
namespace {

QDate march(int day)
{
    return QDate(2026, 3, day);
}

// 10 a day, nothing on Sunday 8 March.
std::optional<double> rate(const QDate& day)
{
    if (day == march(8))
        return std::nullopt;
    return 10.0;
}

std::map<qsizetype, double> settled(PersonCostSpreads& spreads)
{
    std::map<qsizetype, double> shares;
    spreads.settle(rate, [&](qsizetype pos, double amount) { shares[pos] = amount; });
    return shares;
}

// A spread shares each day among the users of that moment; a user who came later is neither reached
// by it nor counted on its days.
TEST(PersonCostSpreads, ASpreadCountsOnlyTheUsersOfItsMoment)
{
    PersonCostSpreads spreads;
    spreads.AddUser(0, march(2), march(4));
    spreads.AddUser(1, march(4), march(5));
    spreads.spread(march(4), march(4));
    spreads.AddUser(2, march(3), march(4));
    EXPECT_EQ(settled(spreads), (std::map<qsizetype, double>{ { 0, 10 + 10 + 5 }, { 1, 5 + 10 } }));
}

// The last spread reaching a user decides its share; a user no spread reaches keeps what it had.
TEST(PersonCostSpreads, TheLastSpreadReachingAUserDecidesItsShare)
{
    PersonCostSpreads spreads;
    spreads.AddUser(0, march(6), march(9)); // over the Sunday
    spreads.AddUser(1, march(20), march(20));
    spreads.AddUser(2, march(12), QDate()); // only a start
    spreads.spread(march(9), march(12));
    spreads.AddUser(3, march(9), march(9)); // after the spread over it, before the one reaching 0
    spreads.spread(march(1), march(6));
    EXPECT_EQ(settled(spreads), (std::map<qsizetype, double>{ { 0, 10 + 10 + 5 }, { 2, 0 } }));
    EXPECT_FALSE(spreads.hasSpreads());
    EXPECT_TRUE(settled(spreads).empty());
}

} // namespace
} // namespace dravik
