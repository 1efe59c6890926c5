/*
 * Grows a column's wanted width from the rows shown so far, reading a row's text once and
 * measuring a distinct text once.
 */
#include "plan/longest_text_scan.h"

#include <algorithm>

namespace dravik {

int LongestTextScan::widest(std::span<const int> rows, int cap, const std::function<QString(int)>& text,
    const std::function<int(const QString&)>& width, const std::function<int(const QString&)>& estimate)
{
    for (const int row : rows) {
        if (m_widest >= cap)
            break;
        if (row < 0 || seen(row))
            continue;
        if (row >= int(m_seen.size()))
            m_seen.resize(size_t(row) + 1, false);
        m_seen[size_t(row)] = true;
        ++m_rowCount;
        const QString t = text(row);
        // The widest only grows until reset, so a row skipped here could not matter later.
        if (estimate && estimate(t) <= m_widest)
            continue;
        auto known = m_widths.constFind(t);
        if (known == m_widths.constEnd())
            known = m_widths.insert(t, width(t));
        m_widest = std::max(m_widest, *known);
    }
    // The uncapped width is kept, so a later call with a larger cap carries on from it.
    return std::min(m_widest, cap);
}

void LongestTextScan::reset()
{
    m_seen.clear();
    m_rowCount = 0;
    m_widest = 0;
    m_widths.clear();
}

} // namespace dravik
