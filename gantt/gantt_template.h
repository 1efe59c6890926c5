#pragma once

namespace dravik {

class CProjMgmtApp;
class WindowContext;

// Registers the Gantt window's document template (resource 245) with the application.
void registerGanttTemplate(CProjMgmtApp& app, WindowContext& context);

} // namespace dravik
