#pragma once

#include <QString>

namespace dravik {

// Who may change a task's status: project leaders, managers and administrators any task's; everyone
// else only that of a task they own (user ids compared without regard to case). Every road to a
// status change asks this one rule, so none is open where another is closed.
bool mayModifyTaskStatus(int userRole, const QString& userId, const QString& owner);

} // namespace dravik
