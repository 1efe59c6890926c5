/*
 * Sets each assignment's owner flag by comparing its resource id with the owner, and puts the
 * owner in front when no entry matched.
 */
#include "core/model/task_owner.h"

namespace dravik {

void ownedBy(std::vector<TaskResourceAssignment>& resources, const QString& owner)
{
    bool assigned = false;
    for (TaskResourceAssignment& a : resources) {
        // Without the empty test, a resource with an empty id would be flagged for a task with no
        // owner.
        a.m_bOwner = !owner.isEmpty() && a.m_strResourceId == owner;
        assigned = assigned || a.m_bOwner;
    }
    if (!owner.isEmpty() && !assigned)
        resources.insert(resources.begin(), TaskResourceAssignment{ owner, 1, 0.0, true });
}

} // namespace dravik
