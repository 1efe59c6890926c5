/*
 * One test of the summary flag, used for either end of a link.
 */
#include "core/model/task_links.h"

namespace dravik {

bool mayHaveLinks(const CTaskRecord& task)
{
    return !task.m_bSummary;
}

} // namespace dravik
