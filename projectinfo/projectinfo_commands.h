#pragma once

namespace dravik::projectinfocmd {

// File > Project Information. The plan window's Project Phases, whose dialog this folder brings
// too, is the plan window's command (plancmd::kProjectPhases).
inline constexpr int kProjectInformation = 32953;

} // namespace dravik::projectinfocmd
