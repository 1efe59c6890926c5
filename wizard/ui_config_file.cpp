#include "wizard/ui_config_file.h"

#include "platform/file/user_file.h"

#include <QFile>

namespace dravik::wizard {

QString uiConfigFileName()
{
    return QStringLiteral("Project ManagementCfgUI.cfg");
}

std::optional<UIConfigRecord> readUiConfigFile(const QString& path)
{
    // Read for its first record only; a pipe in its place must not hold the wizard.
    QFile file;
    if (platform::UserFile::open(path, file) != platform::UserFile::Result::Opened)
        return std::nullopt;
    const QByteArray bytes = file.read(qint64(UIConfigRecord::kSize));
    UIConfigRecord record;
    record.bytes.assign(UIConfigRecord::kSize, '\0');
    std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
    return record;
}

} // namespace dravik::wizard
