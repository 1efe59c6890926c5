/*
 * Decides whether a View command may run and which one opens first. isEnabled turns down an empty
 * project, lets the task list and Gantt commands through for every role, and sends the other known
 * commands to byRights with two indexes into the rights array, one for leaders and one for team
 * members. The first command after a login rests on the same manager-or-administrator test.
 */
#include "shell/view_rules.h"

#include "core/session.h"
#include "core/model/user_type.h"
#include "shell/command_ids.h"

namespace dravik {

namespace {

bool managerOrAdmin(int role)
{
    return role == Session::kProjectManager || role == Session::kAdministrator;
}

// Managers and administrators always; project leaders with leaderRight; team members with
// memberRight (-1: never). Only the team member of the server's user list gets the graph rights.
bool byRights(int role, const ViewRules::Rights& rights, int leaderRight, int memberRight)
{
    if (managerOrAdmin(role))
        return true;
    if (role == Session::kProjectLeader)
        return rights[static_cast<std::size_t>(leaderRight)];
    // The sign test must come before the cast: -1 as a size_t would index far outside the array.
    if (userTypeOf(role) == UserType::TeamMember && memberRight >= 0)
        return rights[static_cast<std::size_t>(memberRight)];
    return false;
}

} // namespace

bool ViewRules::isEnabled(int commandId, const QString& project, int userRole, const Rights& rights)
{
    if (project.isEmpty())
        return false;
    switch (commandId) {
    case cmd::kViewTaskList:
    case cmd::kViewGantt:
        return true;
    case cmd::kViewPlanTasks:
        return byRights(userRole, rights, 0, -1);
    case cmd::kViewResourceList:
        return byRights(userRole, rights, 1, -1);
    case cmd::kViewGraphs:
        // A leader reads rights[2] here, a team member rights[3].
        return byRights(userRole, rights, 2, 3);
    case cmd::kViewCostGraphs:
        return byRights(userRole, rights, 4, 5);
    case cmd::kViewUsageGraphs:
        return byRights(userRole, rights, 6, 7);
    default:
        return false;
    }
}

int ViewRules::firstViewCommand(int userRole)
{
    return managerOrAdmin(userRole) ? cmd::kViewPlanTasks : cmd::kViewTaskList;
}

} // namespace dravik
