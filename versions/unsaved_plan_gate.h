#pragma once

#include <QString>

#include <functional>

namespace dravik {

// A version is made from, or replaces, the plan on the server, so edits still held only in the
// window are offered for saving first, with the plan's own question: Yes saves them (a save that
// did not reach the server stops the command), No goes on without them, Cancel stops.
class UnsavedPlanGate {
public:
    // What the commands need of the plan window.
    struct UnsavedPlan {
        std::function<bool()> isModified;
        std::function<bool()> commit; // true: every change reached the server
        QString saveQuestion;
    };

    static bool readyToUseServerPlan(const UnsavedPlan& plan);

    // The gate, then the dialog; true when the dialog did its work.
    static bool run(const UnsavedPlan& plan, const std::function<bool()>& runDialog);
};

} // namespace dravik
