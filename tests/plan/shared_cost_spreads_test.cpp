#include "plan/shared_cost_spreads.h"

#include <gtest/gtest.h>

#include <map>

namespace dravik {
namespace {

QDate March(int day)
{
    return QDate(2026, 3, day);
}

// A spread counts and reaches only the users of its moment: one who comes later takes no share of
// it and does not thin the shares it gave, whoever settles and when.
TEST(SharedCostSpreads, AUserAddedAfterASpreadIsNotCountedByIt)
{
    std::map<qsizetype, double> shares;
    SharedCostSpreads spreads(
        [](const QDate&) { return 10.0; }, [&](qsizetype pos, double amount) { shares[pos] = amount; });
    spreads.AddUser(0, March(2), March(4), 1);
    spreads.AddUser(1, March(3), March(5), 2);
    spreads.Spread(March(2), March(4), 1); // task 2 alone shares it
    spreads.AddUser(2, March(3), March(3), 3);
    spreads.Spread(March(3), March(3), 2); // tasks 1 and 3 share the 3rd
    spreads.Settle();
    EXPECT_EQ(shares, (std::map<qsizetype, double>{ { 0, 10 }, { 1, 10 }, { 2, 5 } }));
    EXPECT_FALSE(spreads.HasSpreads());
}

} // namespace
} // namespace dravik
