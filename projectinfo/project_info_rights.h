#pragma once

namespace dravik {

// Who may edit and store the project-information document: project managers, and project leaders
// whom the project lets modify the plan. Everyone else (administrators too) only reads it.
bool MayEditProjectInfo();

} // namespace dravik
