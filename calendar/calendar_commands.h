#pragma once

namespace dravik::calendarcmd {

// Commands of the calendar dialogs, in the main frame's Options menu and its Data Exchange submenu.
// The side bar's Calendar button opens the same editor under the frame's own id (cmd::kCalendar).
inline constexpr int kConfigureCalendar = 32845;
inline constexpr int kImportCalendar = 32913;
inline constexpr int kExportCalendar = 32914;

} // namespace dravik::calendarcmd
