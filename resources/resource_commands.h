#pragma once

#include "shell/command_ids.h"

namespace dravik::rescmd {

// Commands of the resource list window.
inline constexpr int kCommit = 32787;
inline constexpr int kRefresh = 32834; // on the resource toolbar; the window has no handler for it
inline constexpr int kSpareButton = 32867; // the toolbar's second button, handled by no window
inline constexpr int kDoNothing = 32886;
inline constexpr int kImportResources = cmd::kImportResources;
inline constexpr int kExportResources = cmd::kExportResources;
inline constexpr int kSaveResourceListHtml = cmd::kSaveResourceListHtml;

} // namespace dravik::rescmd
