#include "core/model/in_order_match.h"

#include <algorithm>
#include <vector>

namespace dravik {

namespace {

constexpr qsizetype kMostCells = 4'000'000;

// The most the pairs of base and side (lists of indices) can have in common, in order.
void pairInOrder(const QList<qsizetype>& base, const QList<qsizetype>& side,
    const std::function<int(qsizetype, qsizetype)>& score, QList<qsizetype>& at)
{
    const qsizetype rows = base.size();
    const qsizetype cols = side.size();
    if (rows == 0 || cols == 0)
        return;
    // A list past what a project holds (a hostile server's) is paired greedily, in order, rather than
    // by a table of rows x cols.
    if (rows * cols > kMostCells) {
        qsizetype next = 0;
        for (qsizetype s = 0; s < cols && next < rows; ++s)
            for (qsizetype b = next; b < rows; ++b)
                if (score(base[b], side[s]) > 0) {
                    at[side[s]] = base[b];
                    next = b + 1;
                    break;
                }
        return;
    }
    const auto width = static_cast<std::size_t>(cols + 1);
    const auto cell = [width](qsizetype b, qsizetype s) {
        return static_cast<std::size_t>(b) * width + static_cast<std::size_t>(s);
    };
    std::vector<int> scores(static_cast<std::size_t>(rows) * width, 0);
    // best[b][s]: the most the first b base items and the first s side items can have in common.
    std::vector<long long> best(static_cast<std::size_t>(rows + 1) * width, 0);
    for (qsizetype b = 1; b <= rows; ++b)
        for (qsizetype s = 1; s <= cols; ++s) {
            const int pair = score(base[b - 1], side[s - 1]);
            scores[cell(b - 1, s - 1)] = pair;
            long long value = std::max(best[cell(b - 1, s)], best[cell(b, s - 1)]);
            if (pair > 0)
                value = std::max(value, best[cell(b - 1, s - 1)] + pair);
            best[cell(b, s)] = value;
        }
    for (qsizetype b = rows, s = cols; b > 0 && s > 0;) {
        const int pair = scores[cell(b - 1, s - 1)];
        if (pair > 0 && best[cell(b, s)] == best[cell(b - 1, s - 1)] + pair) {
            at[side[s - 1]] = base[b - 1];
            --b;
            --s;
        } else if (best[cell(b, s)] == best[cell(b - 1, s)]) {
            --b;
        } else {
            --s;
        }
    }
}

} // namespace

QList<qsizetype> matchInOrder(qsizetype baseCount, qsizetype sideCount,
    const std::function<int(qsizetype base, qsizetype side)>& score,
    const std::function<bool(qsizetype base, qsizetype side)>& same, bool pairGaps)
{
    QList<qsizetype> at(sideCount, -1);
    QList<bool> paired(baseCount, false);
    if (same)
        for (qsizetype s = 0; s < sideCount; ++s)
            for (qsizetype b = 0; b < baseCount; ++b)
                if (!paired[b] && same(b, s)) {
                    paired[b] = true;
                    at[s] = b;
                    break;
                }
    QList<qsizetype> base;
    QList<qsizetype> side;
    for (qsizetype b = 0; b < baseCount; ++b)
        if (!paired[b])
            base.append(b);
    for (qsizetype s = 0; s < sideCount; ++s)
        if (at[s] < 0)
            side.append(s);
    pairInOrder(base, side, score, at);
    if (!pairGaps)
        return at;
    // The gaps before pairs that keep the order; a pair out of order (same, above) bounds none.
    qsizetype lastBase = -1;
    qsizetype gapStart = 0;
    const auto closeGap = [&](qsizetype baseEnd, qsizetype sideEnd) {
        QList<qsizetype> b;
        QList<qsizetype> s;
        for (qsizetype i = lastBase + 1; i < baseEnd; ++i)
            if (!at.contains(i))
                b.append(i);
        for (qsizetype j = gapStart; j < sideEnd; ++j)
            if (at[j] < 0)
                s.append(j);
        if (b.size() == s.size())
            for (qsizetype k = 0; k < s.size(); ++k)
                at[s[k]] = b[k];
    };
    for (qsizetype j = 0; j < sideCount; ++j) {
        if (at[j] <= lastBase)
            continue;
        closeGap(at[j], j);
        lastBase = at[j];
        gapStart = j + 1;
    }
    // After the last pair, an item may as well be one added there: those are left unpaired.
    return at;
}

} // namespace dravik
