#pragma once

#include <QString>

#include <array>

namespace dravik {

// Who may open which kind of window: the enabling rule of the View commands (and of the side-bar
// buttons that carry them), by the session's project, user type and the project's user rights.
class ViewRules {
public:
    using Rights = std::array<bool, 8>;

    // commandId is a View command (1000, 1008, 1014, 1024, 1026, 1027, 1166); false for any other id.
    static bool isEnabled(int commandId, const QString& project, int userRole, const Rights& rights);

    // The View command that opens the first window of a project after the login: the plan for
    // project managers and administrators, the task list for everybody else.
    static int firstViewCommand(int userRole);
};

} // namespace dravik
