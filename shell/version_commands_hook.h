#pragma once

#include <QString>

#include <functional>

namespace dravik {

// How the plan window's File > Open and File > Save As Version reach the version dialogs, which
// live in a folder of their own: that folder installs the two commands at start-up, the plan window
// runs them and, until they are installed, keeps both disabled.

// What the version commands need of the plan window: versions are made from, and replace, the plan
// on the server, so unsaved edits are offered for saving first with the plan's own question.
struct PlanSaveAccess {
    std::function<bool()> isModified;
    std::function<bool()> commit; // true: every change reached the server
    QString saveQuestion;
};

// true: the command did its work (a version was saved; the server's plan was replaced by a version).
using VersionCommand = std::function<bool(const PlanSaveAccess&)>;

void setVersionCommands(VersionCommand saveAsVersion, VersionCommand openVersion);
bool versionCommandsAvailable();
// false, doing nothing, while the commands are not installed.
bool runSaveAsVersion(const PlanSaveAccess& plan);
bool runOpenVersion(const PlanSaveAccess& plan);

} // namespace dravik
