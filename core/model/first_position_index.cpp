/*
 * Maps keys to positions in a table indexed by the key, with a hash for keys that fits() refuses
 * when they are added.
 */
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
    // A key hashed early stays there even if the table later grows past it, so an empty slot
    // doesn't settle the answer.
    if (key >= 0 && size_t(key) < m_table.size() && m_table[size_t(key)] >= 0)
        return m_table[size_t(key)];
    return m_hash.isEmpty() ? -1 : m_hash.value(key, -1);
}

bool FirstPositionIndex::shiftUpFrom(int from)
{
    if (from < 0 || !m_hash.isEmpty())
        return false;
    size_t top = m_table.size(); // one past the highest key held
    while (top > 0 && m_table[top - 1] < 0)
        --top;
    if (size_t(from) >= top)
        return true;
    if (!fits(int(top)))
        return false;
    if (top == m_table.size())
        m_table.resize(std::max(top + 1, 2 * m_table.size()), -1);
    // Source and target overlap, so the move runs from the top down. With keys 1, 2, 3 and from 2,
    // slots 2..3 go to 3..4 and slot 2 is emptied.
    std::move_backward(m_table.begin() + from, m_table.begin() + qsizetype(top), m_table.begin() + qsizetype(top) + 1);
    m_table[size_t(from)] = -1;
    return true;
}

} // namespace dravik
