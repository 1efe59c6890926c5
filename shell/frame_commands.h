#pragma once

#include <QString>

#include <array>
#include <span>

namespace dravik {

// When a command of the main frame may run, by the session's project, user type and the project's
// user rights.
enum class FrameRule {
    Always,
    Never,
    Administrator, // type 16, with or without a project
    Project, // any project is open
    ProjectAdministrator, // a project, type 16
    ProjectLeaderOrAbove, // a project, type 16, 9 or 8
    ProjectNotAdministrator, // a project, any type but 16
    ProjectPlanEditor, // a project, type 9 or 16, or 8 holding right 0
    View, // the View commands' own rules (ViewRules)
};

// Who carries a command out.
enum class FrameRoute {
    Frame, // the main frame's own handler
    Folder, // a dialog a folder registered with CProjMgmtApp::AddFrameCommand; disabled until then
    Window, // the active window's command of that id
    None, // nobody: always disabled
};

// One line of the main frame's menus. An entry with id 0 is a separator; menu names a top-level
// menu, or a submenu as "Options/Data Exchange". Entries are in menu order.
struct FrameCommandEntry {
    int id;
    const char* menu;
    const char* text;
    FrameRule rule;
    FrameRoute route;
};

class FrameCommands {
public:
    using Rights = std::array<bool, 8>;

    static std::span<const FrameCommandEntry> table();
    // The entry of an id; null for one the frame doesn't list.
    static const FrameCommandEntry* find(int id);

    static bool allows(FrameRule rule, const QString& project, int userRole, const Rights& rights);
    // The rule of the id's entry; false for an id the table doesn't list.
    static bool allows(int id, const QString& project, int userRole, const Rights& rights);
};

} // namespace dravik
