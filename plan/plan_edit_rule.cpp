/*
 * Tests the read state first, so rights are asked only for a read plan.
 */
#include "plan/plan_edit_rule.h"

#include "core/model/plan_read_rule.h"
#include "core/model/plan_rights.h"

namespace dravik {

bool planEditable(const Session& session, const COpenProject& project)
{
    return PlanReadRule::isRead(project) && planChangeAllowed(session, project);
}

} // namespace dravik
