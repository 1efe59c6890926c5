#pragma once

namespace dravik {

class CProjMgmtApp;

// Registers the task list window's document template (resource 241) with the application.
void registerTaskListTemplate(CProjMgmtApp& app);

} // namespace dravik
