/*
 * Records each changed position once, with a flag per position so that a repeat needs no search.
 */
#include "planstore/merged_task_changes.h"

namespace dravik {

void MergedTaskChanges::onTaskChanged(qsizetype pos)
{
    if (pos < 0)
        return;
    const auto at = static_cast<std::size_t>(pos);
    if (at >= m_seen.size())
        m_seen.resize(at + 1, false);
    if (m_seen[at])
        return;
    m_seen[at] = true;
    m_changed.push_back(pos);
}

} // namespace dravik
