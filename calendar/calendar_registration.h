#pragma once

namespace dravik {

class CProjMgmtApp;
class WindowContext;

// Gives the main frame its calendar commands: the calendar editor (side bar and Options), and the
// export and import of calendar files.
void registerCalendarCommands(CProjMgmtApp& app, WindowContext& context);

} // namespace dravik
