#pragma once

namespace dravik::ganttcmd {

// "Refresh the screen with recent data" on the Gantt toolbar.
inline constexpr int kRefresh = 32834;

} // namespace dravik::ganttcmd
