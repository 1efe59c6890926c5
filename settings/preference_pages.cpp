/*
 * Decides which Preferences pages a user gets, by role and rights for the menu and as a fixed pair
 * for the side bar.
 */
#include "settings/preference_pages.h"

#include "core/session.h"

namespace dravik {

QList<PreferencePage> PreferencePages::forMenu(int userRole, const UserRights& rights)
{
    // List order becomes tab order, and the first page is the one the sheet opens on.
    QList<PreferencePage> pages{ PreferencePage::TaskList, PreferencePage::Colors };
    if (userRole == Session::kProjectManager || userRole == Session::kAdministrator)
        pages << PreferencePage::Privileges << PreferencePage::Advanced;
    else if (userRole == Session::kProjectLeader && rights[static_cast<std::size_t>(UserRight::LeadersModifyPlan)])
        pages << PreferencePage::Advanced;
    return pages;
}

QList<PreferencePage> PreferencePages::forSideBar()
{
    return { PreferencePage::TaskList, PreferencePage::Advanced };
}

} // namespace dravik
