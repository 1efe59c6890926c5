#pragma once

#include "versions/unsaved_plan_gate.h"

class QWidget;

namespace dravik {

class COpenProject;
class CProjMgmtApp;
class WindowContext;

// Gives the main frame File > Project Details.
void registerVersionCommands(CProjMgmtApp& app, WindowContext& context);

// The plan window's Save As Version and Open Version: true when the dialog did its work. Both are refused,
// with the reason, while the last load could not read the plan.
bool runSaveAsVersion(const UnsavedPlanGate::UnsavedPlan& plan, COpenProject& project, QWidget* parent);
bool runOpenVersion(const UnsavedPlanGate::UnsavedPlan& plan, COpenProject& project, QWidget* parent);

} // namespace dravik
