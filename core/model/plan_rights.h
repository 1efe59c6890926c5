#pragma once

namespace dravik {

class COpenProject;
class Session;

// Who may change the plan: nobody while no project is open; administrators and project managers
// always; project leaders while the project grants them the right to modify the plan; nobody else.
// File > Save, Commit and the save question on closing all go by it. Windows ask their context,
// which hands in its session and project; the program-wide form reads the program's.
bool planChangeAllowed(const Session& session, const COpenProject& project);
bool planChangeAllowed();

} // namespace dravik
