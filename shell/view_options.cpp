#include "shell/view_options.h"

#include "platform/file/user_file.h"

#include <QFile>
#include <QtEndian>

#include "shell/project_file_path.h"

namespace dravik {

const QString ViewOptions::kFileSuffix = QStringLiteral("set.cfg");

QString ViewOptions::filePath(const QString& dvkFolder, const QString& projectId)
{
    return ProjectFilePath::make(dvkFolder, projectId, kFileSuffix).value_or(QString());
}

void ViewOptions::load(const QString& path)
{
    if (path.isEmpty())
        return;
    // Read for its first bytes only; a pipe in its place must not hold the frame's opening.
    QFile file;
    if (platform::UserFile::open(path, file) != platform::UserFile::Result::Opened)
        return;
    applyBytes(file.read(kFileSize));
}

bool ViewOptions::save(const QString& path) const
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(toBytes()) == kFileSize;
}

QByteArray ViewOptions::toBytes() const
{
    QByteArray bytes(kFileSize, '\0');
    for (int i = 0; i < Count; ++i) {
        const qint32 value = (i == TaskId || i == TaskName || shown[static_cast<std::size_t>(i)]) ? 1 : 0;
        qToLittleEndian<qint32>(value, bytes.data() + 4 * i);
    }
    return bytes;
}

void ViewOptions::applyBytes(const QByteArray& bytes)
{
    // Options the file does not reach keep their values rather than taking whatever follows.
    const int covered = static_cast<int>(qMin<qsizetype>(bytes.size(), kFileSize) / 4);
    for (int i = PlanStart; i < covered; ++i)
        shown[static_cast<std::size_t>(i)] = qFromLittleEndian<qint32>(bytes.constData() + 4 * i) != 0;
    shown[TaskId] = true;
    shown[TaskName] = true;
    shown[Reviewer] = false;
    shown[ReviewStatus] = false;
}

} // namespace dravik
