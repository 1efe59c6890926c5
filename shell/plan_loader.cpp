#include "shell/plan_loader.h"

#include "core/task_list.h"

namespace dravik {

void PlanLoader::load() { g_taskList.Clear(); }

} // namespace dravik
