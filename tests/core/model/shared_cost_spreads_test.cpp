#include "core/model/shared_cost_spreads.h"

#include <gtest/gtest.h>

#include <map>

namespace dravik {
namespace {

QDate march(int day)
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
    spreads.AddUser(0, march(2), march(4), 1);
    spreads.AddUser(1, march(3), march(5), 2);
    spreads.spread(march(2), march(4), 1); // task 2 alone shares it
    spreads.AddUser(2, march(3), march(3), 3);
    spreads.spread(march(3), march(3), 2); // tasks 1 and 3 share the 3rd
    spreads.settle();
    EXPECT_EQ(shares, (std::map<qsizetype, double>{ { 0, 10 }, { 1, 10 }, { 2, 5 } }));
    EXPECT_FALSE(spreads.hasSpreads());
}

} // namespace
} // namespace dravik
