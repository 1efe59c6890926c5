#pragma once

namespace dravik {

// Who may change the plan: nobody while no project is open; administrators and project managers
// always; project leaders while the project grants them the right to modify the plan; nobody else.
// File > Save, Commit and the save question on closing all go by it.
bool MayChangePlan();

} // namespace dravik
