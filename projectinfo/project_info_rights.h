#pragma once

namespace dravik {

class COpenProject;
class Session;

// Who may edit and store the project-information document: project managers, and project leaders
// whom the project lets modify the plan. Everyone else (administrators too) only reads it.
bool mayEditProjectInfo(const Session& session, const COpenProject& project);

} // namespace dravik
