#include "core/model/first_position_index.h"

#include <algorithm>

namespace dravik {

void FirstPositionIndex::Clear(qsizetype count)
{
    m_expected = std::max<qsizetype>(count, 0);
    m_added = 0;
    std::fill(m_table.begin(), m_table.end(), -1);
    m_hash.clear();
}

bool FirstPositionIndex::add(int key, qsizetype pos)
{
    if (find(key) >= 0)
        return false;
    if (fits(key)) {
        if (size_t(key) >= m_table.size())
            m_table.resize(std::max(size_t(key) + 1, 2 * m_table.size()), -1);
        m_table[size_t(key)] = pos;
    } else {
        m_hash.insert(key, pos);
    }
    ++m_added;
    return true;
}

qsizetype FirstPositionIndex::find(int key) const
{
    if (key >= 0 && size_t(key) < m_table.size() && m_table[size_t(key)] >= 0)
        return m_table[size_t(key)];
    return m_hash.isEmpty() ? -1 : m_hash.value(key, -1);
}

} // namespace dravik
