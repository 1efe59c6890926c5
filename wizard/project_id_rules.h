#pragma once

#include <QString>
#include <QStringList>

namespace dravik::wizard {

inline constexpr int kMaxProjectIdLength = 14;

// The first thing wrong with a new project's id, as the message the user sees; empty when it will do.
// The taken check ignores letter case, since the id is lower-cased before the server gets it.
// atFinish leaves out the leading-digit rule, which Next has already applied.
QString projectIdProblem(const QString& id, const QStringList& existingIds, bool atFinish = false);

// The id as the project is created under it: leading blanks removed, lower case.
QString normalizedProjectId(const QString& id);

// Ids that may be typed or pasted into the id box: letters and digits only.
QString projectIdPattern();

} // namespace dravik::wizard
