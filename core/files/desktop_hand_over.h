#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace dravik {

// What a desktop helper (xdg-open, xdg-email) said of handing something to a program of the user's.
struct DesktopHandOver {
    enum class State {
        NotStarted, // the helper itself is missing or could not run
        Exited // it ended: its exit status is the verdict
    };
    State state = State::NotStarted;
    bool normalExit = false;
    int exitCode = -1;
};

// Runs a desktop helper and returns at once; answered gets its verdict when it has ended, however long
// the user's program keeps it (NotStarted when it could not run, else Exited). The helper is never
// ended by us, not even when the program quits. answered is dropped when a context given is
// destroyed first.
void handToDesktopAndListen(const QString& helper, const QStringList& arguments, const QObject* context,
    std::function<void(const DesktopHandOver&)> answered);

// Helpers handed work that have not ended yet.
int desktopHelpersStillRunning();

} // namespace dravik
