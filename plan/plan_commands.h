#pragma once

namespace dravik::plancmd {

// Commands of the plan window.
inline constexpr int kIndent = 32780;
inline constexpr int kOutdent = 32781;
inline constexpr int kExpand = 32782;
inline constexpr int kCollapse = 32783;
inline constexpr int kInsertTask = 32797;
inline constexpr int kDeleteTask = 32798;
inline constexpr int kCutTask = 32831;
inline constexpr int kPasteTask = 32832;
inline constexpr int kCopyTask = 32833;
// Plan-wide updates in the Edit menu.
inline constexpr int kUpdateDatesFromCalendar = 32881;
inline constexpr int kUpdateCostFromResources = 32910;
inline constexpr int kDeleteResourceFromProject = 32952;
// File > Project Phases; its dialog comes with the project information.
inline constexpr int kProjectPhases = 32968;

} // namespace dravik::plancmd
