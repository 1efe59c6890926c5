#pragma once

#include <QString>

#include <array>
#include <functional>
#include <span>
#include <vector>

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
    Folder, // the handler of the folder's row; disabled until a folder brings one
    Window, // the active window's command of that id
    None, // nobody: always disabled
};

// One line of the main frame's menus. An entry with id 0 is a separator; menu names a top-level
// menu, or a submenu as "Options/Data Exchange", and is empty for a command without a menu item.
// order places it among the frame's own lines and every folder's: the menus are all lines sorted
// by it.
struct FrameCommandEntry {
    int order;
    int id;
    const char* menu;
    const char* text;
    FrameRule rule;
    FrameRoute route;
};

// One row of a folder's command table: its place and text in the main frame's menus, who may run
// it, and what it does. A Window row's handler is the active window's command of its id; a row
// without a menu (null) only brings the handler of a place the frame keeps itself (a side-bar
// button).
struct CommandRow {
    FrameCommandEntry entry;
    std::function<bool()> isEnabled; // beside the rule; none: whenever the rule allows
    std::function<void()> run; // none: stays disabled

    bool enabled() const { return run && (!isEnabled || isEnabled()); }
};

// The main frame's menus: its own lines merged with the rows the folders register.
class FrameCommands {
public:
    using Rights = std::array<bool, 8>;

    FrameCommands();

    // Only the frame's own lines, in menu order.
    static std::span<const FrameCommandEntry> ownTable();

    // A folder's rows. An id has one row: a row with a line for an id that already has a line, or a
    // handler for an id that already has one, is refused with std::logic_error naming the id, and
    // none of the rows is taken. The one pairing allowed is a row without a line (menu null) that
    // brings the handler of a line without one: a line the frame keeps itself (a side-bar button),
    // or a folder's line registered before its handler.
    void add(std::span<const CommandRow> rows);
    // Every line in menu order.
    const std::vector<FrameCommandEntry>& table() const { return m_table; }
    // The entry of an id; null for one no line lists.
    const FrameCommandEntry* find(int id) const;
    // The folder row that carries the id out; null when no folder brought one.
    const CommandRow* handler(int id) const;

    static bool allows(FrameRule rule, const QString& project, int userRole, const Rights& rights);
    // The rule of the id's entry; false for an id the table doesn't list.
    bool allows(int id, const QString& project, int userRole, const Rights& rights) const;

private:
    std::vector<FrameCommandEntry> m_table;
    std::vector<CommandRow> m_handlers;
};

} // namespace dravik
