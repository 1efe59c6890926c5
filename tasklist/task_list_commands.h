#pragma once

namespace dravik::tlcmd {

// Commands of the task list window.
inline constexpr int kTaskDetails = 32796;
inline constexpr int kSetReminder = 32841;
// The toolbar's second button: it keeps its place on the toolbar, but no window has work for it.
inline constexpr int kSpareButton = 32870;
inline constexpr int kSaveMyTasksHtml = 32965;

} // namespace dravik::tlcmd
