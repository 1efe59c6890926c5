#pragma once

#include <QString>

#include <functional>

namespace dravik {

class COpenProject;

class WaitIndicator;

// File > Project Details: the project's dates brought up to the plan, the sheet, and the save of
// what changed.
class ProjectDetailsCommand {
public:
    static const QString kSaveFailed;

    // runSheet runs the sheet over the project's information and says whether it ended with OK. After OK, a
    // modified project information is saved and, once saved, no longer modified; Cancel saves
    // nothing, even dates the plan moved. wait, when given, is shown while the save runs.
    static void run(COpenProject& project, const std::function<bool()>& runSheet, WaitIndicator* wait = nullptr);

    // The dated tasks' span replaces the project's start and end where it differs; a plan without
    // dated tasks leaves them alone.
    static void bringDatesToPlan(COpenProject& project);
};

} // namespace dravik
