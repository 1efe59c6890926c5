#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace dravik {

// A command a window family brings with it: its id, its text, when it may run and what it does. The
// main frame shows it in its menus and toolbars and enables it only while that window is active, its
// rule allows it and it has a handler, so a command that has no work in a window (the task list's
// spare toolbar button) stays visible but can never be chosen to no effect.
struct WindowCommand {
    int id = 0;
    QString text;
    std::function<bool()> isEnabled; // none: whenever it has a handler
    std::function<void()> run; // none: no work here, always disabled

    bool enabled() const { return run && (!isEnabled || isEnabled()); }
};

using WindowCommands = QList<WindowCommand>;

} // namespace dravik
