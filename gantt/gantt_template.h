#pragma once

namespace dravik {

class CProjMgmtApp;

// Registers the Gantt window's document template (resource 245) with the application.
void registerGanttTemplate(CProjMgmtApp& app);

} // namespace dravik
