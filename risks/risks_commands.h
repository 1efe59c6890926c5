#pragma once

namespace dravik::riskcmd {

// Commands of the risk dialogs, the main frame's Risk menu.
inline constexpr int kUpdateRiskDatabase = 32924;
inline constexpr int kViewRiskLog = 32925;

} // namespace dravik::riskcmd
