#include "core/model/in_order_match.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace dravik {
namespace {

// Items as words; a pair is possible when the words share their first letter, and worth more the
// more letters they share at their start.
QList<qsizetype> match(const QStringList& base, const QStringList& side, bool pairGaps = false)
{
    const auto score = [&](qsizetype b, qsizetype s) {
        int n = 0;
        while (n < base[b].size() && n < side[s].size() && base[b][n] == side[s][n])
            ++n;
        return n;
    };
    const auto same = [&](qsizetype b, qsizetype s) { return base[b] == side[s]; };
    return matchInOrder(base.size(), side.size(), score, same, pairGaps);
}

TEST(MatchInOrder, PairsWhatIsAlikeKeepingTheOrder)
{
    // Removed: "bolt"; changed: "cart" to "carts"; added: "drum".
    EXPECT_EQ(match({ "axe", "bolt", "cart" }, { "axe", "carts", "drum" }), (QList<qsizetype>{ 0, 2, -1 }));
    // Two alike in all pair whatever their order; the rest in order.
    EXPECT_EQ(match({ "axe", "axe2", "bolt" }, { "axe2", "axe", "bolts" }), (QList<qsizetype>{ 1, 0, 2 }));
}

TEST(MatchInOrder, GapsBeforeAPairPairInOrderButNotTheEnd)
{
    // "bolt" became "nail" in place, before "cart"; "drum" after the last pair may have been removed.
    EXPECT_EQ(match({ "axe", "bolt", "cart", "drum" }, { "axe", "nail", "cart", "pipe" }, true),
        (QList<qsizetype>{ 0, 1, 2, -1 }));
    EXPECT_EQ(match({ "axe", "bolt", "cart", "drum" }, { "axe", "nail", "cart", "pipe" }, false),
        (QList<qsizetype>{ 0, -1, 2, -1 }));
}

TEST(MatchInOrder, AListPastAnyProjectsSizeIsStillPaired)
{
    QStringList base;
    QStringList side;
    for (int i = 0; i < 2500; ++i) {
        base.append(QStringLiteral("w%1").arg(i));
        side.append(QStringLiteral("w%1x").arg(i));
    }
    const QList<qsizetype> at = match(base, side);
    for (qsizetype i = 0; i < side.size(); ++i)
        ASSERT_EQ(at[i], i);
}

} // namespace
} // namespace dravik
