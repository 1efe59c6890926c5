/*
 * Checks and normalizes the id typed for a new project, ignoring leading blanks throughout.
 */
#include "wizard/project_id_rules.h"
#include "core/text/text_trim.h"

namespace dravik::wizard {

// The empty test comes first because at(0) needs a character. With "abc" existing, " ABC" is
// refused as taken; "9a" is refused at Next but passes with atFinish.
QString projectIdProblem(const QString& id, const QStringList& existingIds, bool atFinish)
{
    const QString trimmed = trimLeadingSpace(id);
    if (trimmed.isEmpty())
        return QStringLiteral("The project ID cannot be empty");
    if (existingIds.contains(trimmed, Qt::CaseInsensitive))
        return QStringLiteral("A Project with the same ID already exists, please enter another ID");
    if (!atFinish && trimmed.at(0) >= QLatin1Char('0') && trimmed.at(0) <= QLatin1Char('9'))
        return QStringLiteral("Project ID cannot start with a number.Please enter another project ID that starts "
                              "with an alphabet.");
    return QString();
}

QString normalizedProjectId(const QString& id)
{
    return trimLeadingSpace(id).toLower();
}

QString projectIdPattern()
{
    // Zero characters are allowed so that the box can be emptied; projectIdProblem refuses the
    // empty id later.
    return QStringLiteral("[A-Za-z0-9]{0,%1}").arg(kMaxProjectIdLength);
}

} // namespace dravik::wizard
