#include "plan/longest_text_scan.h"

#include <algorithm>

namespace dravik {

int LongestTextScan::widest(int rowCount, int cap, const std::function<QString(int)>& text,
    const std::function<int(const QString&)>& width, const std::function<int(const QString&)>& estimate)
{
    while (m_rows < rowCount && m_widest < cap) {
        const QString t = text(m_rows++);
        if (estimate && estimate(t) <= m_widest)
            continue;
        auto known = m_widths.constFind(t);
        if (known == m_widths.constEnd())
            known = m_widths.insert(t, width(t));
        m_widest = std::max(m_widest, *known);
    }
    return std::min(m_widest, cap);
}

void LongestTextScan::reset()
{
    m_rows = 0;
    m_widest = 0;
    m_widths.clear();
}

} // namespace dravik
