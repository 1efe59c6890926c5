#pragma once

namespace dravik::versioncmd {

// File > Project Details. Open Version and Save As Version are the plan window's File > Open and
// Save As (cmd::kFileOpen, cmd::kFileSaveAs); the gate they pass is UnsavedPlanGate.
inline constexpr int kProjectDetails = 32884;

} // namespace dravik::versioncmd
