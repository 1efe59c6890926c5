#pragma once

#include "core/text/user_rights_text.h"

#include <QString>
#include <QStringList>

namespace dravik {

// Who may do what with the project's resources, and how a resource's type maps to a server account.
class ResourceRules {
public:
    // One table maps a user's server status and the type the grid shows for it, both ways: 1
    // "Reviewer", 2 "Owner", 3 "Team Member", 8 "Project Leader", 9 "Project Manager". Only the last
    // three are people whose accounts the list keeps; a reviewer's or an owner's row leaves the
    // account as it is.

    // The server status of a person type (3, 8, 9); 0 for every other type, which has no account.
    static int statusOfType(const QString& type);
    // The type a server status means in the grid; empty for a status the table does not hold.
    static QString typeOfStatus(int status);
    // Whether a viewer of this user type is shown server users of that status.
    static bool showsUserStatus(int viewerRole, int status);

    // Saving, importing and the HTML page change or publish the resources: managers and
    // administrators always, project leaders while the project lets them modify resources.
    static bool mayChangeResources(const QString& project, int role, const UserRights& rights);
    // Import and export: managers, leaders and administrators with a project open.
    static bool mayExchangeResources(const QString& project, int role);
    // Whether the role menu is offered at all, and whether its "Delete Resource" is enabled for a
    // row of this type.
    static bool offersDeleteMenu(int role);
    static bool mayDeleteResourceOfType(int role, const QString& type);

    // The stored texts have no escape: a comma or ">" would start a new field, a line break a new
    // line. The first text that holds one, or an empty text when none does.
    static bool holdsSeparator(const QString& text);
    static QString separatorMessage(const QString& what);
};

} // namespace dravik
