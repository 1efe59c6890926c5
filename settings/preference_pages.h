#pragma once

#include <QList>

#include "core/text/user_rights_text.h"

namespace dravik {

// The pages of the Preferences sheet, in the order they are added.
enum class PreferencePage {
    TaskList,
    Colors,
    Privileges,
    Advanced,
};

class PreferencePages {
public:
    // Options > Preferences: Task List and Colors for everybody; managers and administrators also
    // Privileges and Advanced; project leaders Advanced when the project lets them modify the plan.
    static QList<PreferencePage> forMenu(int userRole, const UserRights& rights);
    // The side bar's Preferences button: Task List and Advanced, whoever asks.
    static QList<PreferencePage> forSideBar();
};

} // namespace dravik
