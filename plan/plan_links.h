#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace dravik {

class RiskLogStep;

// What the version commands need of the plan window: versions are made from, and replace, the plan
// on the server, so unsaved edits are offered for saving first with the plan's own question.
struct PlanSaveAccess {
    std::function<bool()> isModified;
    std::function<bool()> commit; // true: every change reached the server
    QString saveQuestion;
};

// What the plan window reaches in other window folders: the program fills it in when it registers
// the plan's template, and every plan window keeps a copy. A command whose link is empty stays
// disabled (or, for the risk step, a commit runs without it).
struct PlanLinks {
    // The Save as HTML reports, written by the data-exchange commands. commitPlan saves the plan
    // first when the user asks for it.
    std::function<bool(int command)> mayWriteReport;
    std::function<void(int command, const std::function<void()>& commitPlan)> writeReport;
    // The resource windows' dialog: the resources to take out of the project, in the dialog's order;
    // nullopt when the user cancelled.
    std::function<std::optional<QStringList>()> chooseResourcesToDelete;
    // The project information's Project Phases dialog.
    std::function<void()> openProjectPhases;
    // The version dialogs; true when the command did its work (a version was saved, or the server's
    // plan was replaced by a version).
    std::function<bool(const PlanSaveAccess&)> saveAsVersion;
    std::function<bool(const PlanSaveAccess&)> openVersion;
    // The risks-occurred dialog and the risk log, run by a commit once a baseline exists.
    std::shared_ptr<RiskLogStep> riskLogStep;
    // Run as the plan window goes: when View > Task List had to close the plan window first, the task
    // list opens (or comes to the front) once the plan window has gone.
    std::function<void()> handOverToTaskList;

    bool mayWriteReportNow(int command) const { return writeReport && (!mayWriteReport || mayWriteReport(command)); }
    bool hasVersionCommands() const { return saveAsVersion && openVersion; }
};

} // namespace dravik
