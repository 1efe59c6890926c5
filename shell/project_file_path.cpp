/*
 * Builds the path of a per-project file, testing the id before it is joined to the folder, so a
 * refused id yields no path.
 */
#include "shell/project_file_path.h"

#include <QDir>

namespace dravik {

bool ProjectFilePath::isSafeId(const QString& projectId)
{
    // Two dots are refused anywhere, so "a..b" fails while "v1.2" passes.
    if (projectId.isEmpty() || projectId.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : projectId) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c.category() == QChar::Other_Control || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

std::optional<QString> ProjectFilePath::make(const QString& folder, const QString& projectId, const QString& suffix)
{
    if (!isSafeId(projectId))
        return std::nullopt;
    return QDir(folder).filePath(projectId + suffix);
}

} // namespace dravik
