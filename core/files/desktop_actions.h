#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QObject;

namespace dravik {

// What logic asks of the desktop: open a file or a link with the user's chosen program, let the
// user pick a program ("Open with..."), start a program. The GUI installs the real one (desktop
// services and a file dialog); tests install a fake that records what was asked.
class DesktopActions {
public:
    virtual ~DesktopActions() = default;

    // Whether the desktop opened what it was handed.
    using Opened = std::function<void(bool opened)>;

    // Hands a local file to the program the desktop associates with it, or a web link to the
    // user's browser, and returns at once. answered hears whether it opened once the desktop has
    // said so, however long that takes (false when there is no program for it); it is dropped when
    // a context given is destroyed first.
    virtual void openFile(const QString& file, const QObject* context = nullptr, Opened answered = {}) = 0;
    virtual void openUrl(const QUrl& url, const QObject* context = nullptr, Opened answered = {}) = 0;
    // Lets the user choose a program; nullopt when the user cancels.
    virtual std::optional<QString> chooseProgram(const QString& caption) = 0;
    // Starts a program with its arguments as a list, never through a shell, so nothing in a file
    // name is ever read as a command. The default starts it detached.
    virtual bool startProgram(const QString& program, const QStringList& arguments);
};

// The current desktop. Before the GUI installs one, a desktop that opens nothing and starts
// nothing answers, so logic run without a desktop never launches anything.
DesktopActions& desktopActions();
// Installs a desktop (the caller keeps it alive); nullptr goes back to the inert one. Returns the
// previous one, or nullptr when the inert one was current.
DesktopActions* setDesktopActions(DesktopActions* actions);

} // namespace dravik
