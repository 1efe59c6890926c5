/*
 * Lets a command reach its dialog only when the server's plan may be used: run() tests its
 * conditions left to right, so a refusal or an empty runDialog ends it with false.
 */
#include "versions/unsaved_plan_gate.h"

#include "core/prompt.h"

namespace dravik {

bool UnsavedPlanGate::readyToUseServerPlan(const UnsavedPlan& plan)
{
    if (!plan.isModified || !plan.isModified())
        return true;
    switch (prompt().message(QString(), plan.saveQuestion, PromptButtons::YesNoCancel, PromptIcon::Question)) {
    case PromptAnswer::Yes:
        // With no commit callable the edits can't be saved, so Yes then stops the command.
        return plan.commit && plan.commit();
    case PromptAnswer::No:
        return true;
    default:
        return false;
    }
}

bool UnsavedPlanGate::run(const UnsavedPlan& plan, const std::function<bool()>& runDialog)
{
    return readyToUseServerPlan(plan) && runDialog && runDialog();
}

} // namespace dravik
