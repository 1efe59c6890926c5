#pragma once

namespace dravik {

class COpenProject;

// Who may edit and store the project-information document: project managers, and project leaders
// whom the project lets modify the plan. Everyone else (administrators too) only reads it.
bool MayEditProjectInfo(const COpenProject& project);

} // namespace dravik
