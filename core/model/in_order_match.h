#pragma once

#include <QList>

#include <functional>

namespace dravik {

// Pairs the items of two lists that keep their order (one is the other after removals, changes in
// place and additions), so that the pairs together have the most in common. Items alike in all
// (same) pair first, in whatever order they stand (a reader may put two of one number the other way
// round); the rest pair in order. score(b, s) says how much base item b and side item s have in
// common: 0 when they cannot be one item. With pairGaps, for lists that only grow at their end, the
// items left between two pairs (or before the first), as many on one side as on the other, pair in
// order too: they stand where the others stood, changed in all that score looks at. After the last
// pair they may as well have been added, and stay unpaired. For each side item, the index of the
// base item it pairs with, or -1.
QList<qsizetype> matchInOrder(qsizetype baseCount, qsizetype sideCount,
    const std::function<int(qsizetype base, qsizetype side)>& score,
    const std::function<bool(qsizetype base, qsizetype side)>& same = {}, bool pairGaps = false);

} // namespace dravik
