#pragma once

namespace dravik::rescmd {

// Commands of the resource list window.
inline constexpr int kSpareButton = 32867; // the toolbar's second button, handled by no window
inline constexpr int kDoNothing = 32886;
// Options > Data Exchange and File > Save as HTML.
inline constexpr int kImportResources = 32916;
inline constexpr int kExportResources = 32918;
inline constexpr int kSaveResourceListHtml = 32967;

} // namespace dravik::rescmd
