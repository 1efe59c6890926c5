#pragma once

namespace dravik::settingscmd {

// Commands of the settings dialogs, in the main frame's File and Options menus. The side bar's
// Preferences button opens the preferences under the frame's own id (cmd::kSideBarPreferences).
inline constexpr int kDeleteProject = 32969;
inline constexpr int kPreferences = 32799;
inline constexpr int kTemplates = 32840;
inline constexpr int kSetWarnings = 32850;
inline constexpr int kConfigureServer = 32777;
inline constexpr int kChangePassword = 32849;
inline constexpr int kChangeUserPassword = 32909;
inline constexpr int kUnlockProject = 32920;

} // namespace dravik::settingscmd
