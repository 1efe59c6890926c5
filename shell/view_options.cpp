/*
 * Converts the column flags to a fixed block of 56 bytes and back, and leaves finding, reading and
 * writing the file to helpers. Each flag sits at four times its column number, so the order of the
 * enum is the file format. An empty path ends both load and save with false before the disk is
 * touched.
 */
#include "shell/view_options.h"

#include <QtEndian>

#include <optional>

#include "core/files/text_store.h"
#include "shell/project_file_path.h"

namespace dravik {

const QString ViewOptions::kFileSuffix = QStringLiteral("set.cfg");

QString ViewOptions::filePath(const QString& dvkFolder, const QString& projectId)
{
    return ProjectFilePath::make(dvkFolder, projectId, kFileSuffix).value_or(QString());
}

bool ViewOptions::load(const QString& path)
{
    if (path.isEmpty())
        return false;
    const std::optional<QByteArray> bytes = TextStore::readBytes(TextFile::ViewOptions, path);
    if (!bytes)
        return false;
    applyBytes(*bytes);
    return true;
}

bool ViewOptions::save(const QString& path, QString* error) const
{
    if (path.isEmpty())
        return false;
    return TextStore::writeBytes(TextFile::ViewOptions, path, toBytes(), error);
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
    // Starts behind the two columns that are always shown. With 22 bytes, 22 / 4 gives 5, so
    // columns 2 to 4 are set and the rest stay.
    for (int i = PlanStart; i < covered; ++i)
        shown[static_cast<std::size_t>(i)] = qFromLittleEndian<qint32>(bytes.constData() + 4 * i) != 0;
    // Must follow the loop, which may just have read other values for the last two.
    shown[TaskId] = true;
    shown[TaskName] = true;
    shown[Reviewer] = false;
    shown[ReviewStatus] = false;
}

} // namespace dravik
