#include "shell/install_dir.h"

#include <QFileInfo>

#include "platform/registry/registry.h"

namespace dravik {

const char* const InstallDir::kKey = "Software\\Velmora\\quorvex-nv\\path";
const char* const InstallDir::kValue = "dravik";

QString InstallDir::read()
{
    const auto path = registry::Registry::getString(registry::Root::LocalMachine, kKey, kValue);
    if (!path || path->empty())
        return QString();
    const QString dir = QFileInfo(QString::fromStdString(*path)).path();
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

} // namespace dravik
