#include "resources/resource_rules.h"

#include "core/text/resource_text.h"
#include "core/session.h"

namespace dravik {

int ResourceRules::statusOfType(const QString& type)
{
    if (type == u"Team Member")
        return 3;
    if (type == u"Project Leader")
        return 8;
    if (type == u"Project Manager")
        return 9;
    return 0;
}

QString ResourceRules::typeOfStatus(int status)
{
    switch (status) {
    case 1:
        return QStringLiteral("Reviewer");
    case 2:
        return QStringLiteral("Owner");
    case 3:
        return QStringLiteral("Team Member");
    case 8:
        return QStringLiteral("Project Leader");
    case 9:
        return QStringLiteral("Project Manager");
    default:
        return QString();
    }
}

QString ResourceRules::personTypeOfStatus(int status)
{
    if (status == 9)
        return QStringLiteral("Project Manager");
    if (status == 8)
        return QStringLiteral("Project Leader");
    return QStringLiteral("Team Member");
}

bool ResourceRules::showsUserStatus(int viewerRole, int status)
{
    switch (status) {
    case 1:
    case 2:
    case 3:
        return true;
    case 8:
        return viewerRole == Session::kAdministrator || viewerRole == Session::kProjectManager;
    case 9:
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
    return resourceFieldFault(QString(), text).has_value();
}

QString ResourceRules::separatorMessage(const QString& what)
{
    return QStringLiteral("The %1 cannot contain a comma, a '>' or a line break, please remove it").arg(what);
}

} // namespace dravik
