#pragma once

namespace dravik {

// Hints the main frame passes to every open view (CDocument::updateAllViews).
namespace hint {
// The task colours or the task-list font changed in the Preferences: views that paint with them
// fill themselves again.
inline constexpr int kDisplaySettingsChanged = 8090;
} // namespace hint

} // namespace dravik
