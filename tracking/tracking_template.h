#pragma once

namespace dravik {

class CProjMgmtApp;

// Registers the task report template (both window kinds) and opens the way to the tracking
// windows for the task list and the other windows.
void registerTrackingTemplate(CProjMgmtApp& app);

} // namespace dravik
