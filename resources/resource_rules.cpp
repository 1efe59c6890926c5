/*
 * Answers, without keeping any state, what a viewer sees and may change in the resource list. One
 * constant table links server statuses and type names in both directions, while the permission
 * checks compare the given role with the session's constants. Loading filters and names the server
 * users through these functions, and saving uses the same ones to decide on refusals, account
 * changes and removals.
 */
#include "resources/resource_rules.h"

#include "core/model/user_type.h"
#include "core/text/resource_text.h"
#include "core/session.h"

namespace dravik {

namespace {

struct StatusType {
    UserType status;
    QStringView type;
    bool person; // a person whose account follows the row
};

constexpr StatusType kStatusTypes[] = {
    { UserType::Reviewer, u"Reviewer", false },
    { UserType::Owner, u"Owner", false },
    { UserType::TeamMember, u"Team Member", true },
    { UserType::ProjectLeader, u"Project Leader", true },
    { UserType::ProjectManager, u"Project Manager", true },
};

} // namespace

int ResourceRules::statusOfType(const QString& type)
{
    // "Reviewer" and "Owner" are in the table but are not persons, so they give 0 like an unknown
    // type, and the save then leaves accounts alone for that row.
    for (const StatusType& entry : kStatusTypes)
        if (entry.person && entry.type == type)
            return storedUserType(entry.status);
    return 0;
}

QString ResourceRules::typeOfStatus(int status)
{
    for (const StatusType& entry : kStatusTypes)
        if (entry.status == userTypeOf(status))
            return entry.type.toString();
    return QString();
}

bool ResourceRules::showsUserStatus(int viewerRole, int status)
{
    switch (userTypeOf(status)) {
    case UserType::Reviewer:
    case UserType::Owner:
    case UserType::TeamMember:
        return true;
    // A project manager sees project leaders but no users of project manager status; a team member
    // sees neither. The save repeats this test before it offers to remove an account.
    case UserType::ProjectLeader:
        return viewerRole == Session::kAdministrator || viewerRole == Session::kProjectManager;
    case UserType::ProjectManager:
        return viewerRole == Session::kAdministrator;
    default:
        return false;
    }
}

bool ResourceRules::mayChangeResources(const QString& project, int role, const UserRights& rights)
{
    if (project.isEmpty())
        return false;
    if (role == Session::kAdministrator || role == Session::kProjectManager)
        return true;
    // The project's right counts for project leaders alone; any other role that gets this far is
    // refused whatever the rights say.
    return role == Session::kProjectLeader && rights[int(UserRight::LeadersModifyResources)];
}

bool ResourceRules::mayExchangeResources(const QString& project, int role)
{
    return !project.isEmpty() && offersDeleteMenu(role);
}

bool ResourceRules::offersDeleteMenu(int role)
{
    return role == Session::kAdministrator || role == Session::kProjectManager || role == Session::kProjectLeader;
}

bool ResourceRules::mayDeleteResourceOfType(int role, const QString& type)
{
    if (role == Session::kAdministrator)
        return true;
    if (role == Session::kProjectManager)
        return type != u"Project Manager";
    if (role == Session::kProjectLeader)
        return type != u"Project Manager" && type != u"Project Leader";
    return false;
}

bool ResourceRules::holdsSeparator(const QString& text)
{
    // Just the presence of a fault counts here; what it says is dropped.
    return resourceFieldFault(QString(), text).has_value();
}

QString ResourceRules::separatorMessage(const QString& what)
{
    return QStringLiteral("The %1 cannot contain a comma, a '>' or a line break, please remove it").arg(what);
}

} // namespace dravik
