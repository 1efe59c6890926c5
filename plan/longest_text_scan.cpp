#include "plan/longest_text_scan.h"

#include <algorithm>

namespace dravik {

int LongestTextScan::Widest(int rowCount, int cap, const std::function<int(int)>& measure)
{
    while (m_rows < rowCount && m_widest < cap)
        m_widest = std::max(m_widest, measure(m_rows++));
    return std::min(m_widest, cap);
}

void LongestTextScan::Reset()
{
    m_rows = 0;
    m_widest = 0;
}

} // namespace dravik
