/*
 * Settles a save's path in two steps: withExtension completes it from the text alone, then
 * mayReplace looks at the disk, so it must be given the completed path.
 */
#include "core/files/save_file_name.h"

#include "core/prompt.h"

#include <QDir>
#include <QFileInfo>

namespace dravik {

const QString SaveFileName::kReplaceQuestion = QStringLiteral("%1 already exists.\nDo you want to replace it?");

QString SaveFileName::withExtension(const QString& path, const QString& extension)
{
    if (extension.isEmpty() || path.isEmpty())
        return path;
    // With ".htm", "plan.HTM" stays as it is, but a path of just ".htm" fails the size test and
    // becomes ".htm.htm".
    if (path.size() > extension.size() && path.endsWith(extension, Qt::CaseInsensitive))
        return path;
    return path + extension;
}

bool SaveFileName::mayReplace(const QString& path)
{
    // A folder at the path counts as existing too, so it also brings up the question.
    if (!QFileInfo::exists(path))
        return true;
    // Replacing destroys the file that is there: No is the answer nobody regrets.
    return prompt().message(QString(), kReplaceQuestion.arg(QDir::toNativeSeparators(path)), PromptButtons::YesNo,
               PromptIcon::Warning, PromptAnswer::No)
        == PromptAnswer::Yes;
}

} // namespace dravik
