#pragma once

namespace dravik {

class COpenProject;
class Session;

// Whether the plan window may change the plan and save it now: the user may change this project's
// plan, and the last load read it. After a load that failed the task list is empty, and a task typed
// into it, saved, would write the server's whole plan again under it.
bool planEditable(const Session& session, const COpenProject& project);

} // namespace dravik
