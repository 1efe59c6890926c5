#pragma once

namespace dravik::rescmd {

// Commands of the resource list window.
inline constexpr int kCommit = 32787;
inline constexpr int kRefresh = 32834; // on the resource toolbar; the window has no handler for it
inline constexpr int kSpareButton = 32867; // the toolbar's second button, handled by no window
inline constexpr int kDoNothing = 32886;
// Options > Data Exchange and File > Save as HTML.
inline constexpr int kImportResources = 32916;
inline constexpr int kExportResources = 32918;
inline constexpr int kSaveResourceListHtml = 32967;

} // namespace dravik::rescmd
