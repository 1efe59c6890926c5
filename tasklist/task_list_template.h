#pragma once

#include <memory>

namespace dravik {

class CProjMgmtApp;
class TaskTracking;
class WindowContext;

// Registers the task list window's document template (resource 241) with the application; every
// task list window opens the tracking windows through the one it is handed.
void registerTaskListTemplate(CProjMgmtApp& app, WindowContext& context, std::shared_ptr<TaskTracking> tracking);

} // namespace dravik
