#include "wizard/ui_config_file.h"

#include <QFile>

namespace dravik::wizard {

QString UIConfigFileName()
{
    return QStringLiteral("Project ManagementCfgUI.cfg");
}

std::optional<UIConfigRecord> ReadUIConfigFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(qint64(UIConfigRecord::kSize));
    UIConfigRecord record;
    record.bytes.assign(UIConfigRecord::kSize, '\0');
    std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
    return record;
}

} // namespace dravik::wizard
