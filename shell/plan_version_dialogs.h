#pragma once

#include <QString>

#include <functional>

namespace dravik {

// What the version dialogs need of the plan window: versions are made from, and replace, the plan
// on the server, so unsaved edits are offered for saving first with the plan's own question.
struct PlanSaveAccess {
    std::function<bool()> isModified;
    std::function<bool()> commit; // true: every change reached the server
    QString saveQuestion;
};

// The version dialogs, as the plan window's File > Save As Version and File > Open Version run them.
// Without them both commands stay disabled.
class PlanVersionDialogs {
public:
    virtual ~PlanVersionDialogs() = default;

    // True when a version was saved.
    virtual bool saveAsVersion(const PlanSaveAccess& plan) = 0;
    // True when the server's plan was replaced by a version.
    virtual bool openVersion(const PlanSaveAccess& plan) = 0;
};

} // namespace dravik
