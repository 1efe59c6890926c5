#pragma once

#include "tasklist/task_list_links.h"

namespace dravik {

class CProjMgmtApp;
class WindowContext;

// Registers the task list window's document template (resource 241) with the application; every
// task list window keeps the links.
void registerTaskListTemplate(CProjMgmtApp& app, WindowContext& context, const TaskListLinks& links);

} // namespace dravik
