#include "plan/person_cost_spreads.h"

#include <gtest/gtest.h>

#include <map>

namespace dravik {
namespace {

QDate March(int day)
{
    return QDate(2026, 3, day);
}

// 10 a day, nothing on Sunday 8 March.
std::optional<double> Rate(const QDate& day)
{
    if (day == March(8))
        return std::nullopt;
    return 10.0;
}

std::map<qsizetype, double> Settled(PersonCostSpreads& spreads)
{
    std::map<qsizetype, double> shares;
    spreads.Settle(Rate, [&](qsizetype pos, double amount) { shares[pos] = amount; });
    return shares;
}

// A spread shares each day among the users of that moment; a user who came later is neither reached
// by it nor counted on its days.
TEST(PersonCostSpreads, ASpreadCountsOnlyTheUsersOfItsMoment)
{
    PersonCostSpreads spreads;
    spreads.AddUser(0, March(2), March(4));
    spreads.AddUser(1, March(4), March(5));
    spreads.Spread(March(4), March(4));
    spreads.AddUser(2, March(3), March(4));
    EXPECT_EQ(Settled(spreads), (std::map<qsizetype, double>{ { 0, 10 + 10 + 5 }, { 1, 5 + 10 } }));
}

// The last spread reaching a user decides its share; a user no spread reaches keeps what it had.
TEST(PersonCostSpreads, TheLastSpreadReachingAUserDecidesItsShare)
{
    PersonCostSpreads spreads;
    spreads.AddUser(0, March(6), March(9)); // over the Sunday
    spreads.AddUser(1, March(20), March(20));
    spreads.AddUser(2, March(12), QDate()); // only a start
    spreads.Spread(March(9), March(12));
    spreads.AddUser(3, March(9), March(9)); // after the spread over it, before the one reaching 0
    spreads.Spread(March(1), March(6));
    EXPECT_EQ(Settled(spreads), (std::map<qsizetype, double>{ { 0, 10 + 10 + 5 }, { 2, 0 } }));
    EXPECT_FALSE(spreads.HasSpreads());
    EXPECT_TRUE(Settled(spreads).empty());
}

} // namespace
} // namespace dravik
