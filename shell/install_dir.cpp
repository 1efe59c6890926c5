/*
 * Finds the folder with the program's own files by trying candidates in order: the recorded path,
 * the program's folder, then the data folder relative to it. A missing registry entry gives an
 * empty string, which the search skips.
 */
#include "shell/install_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/registry/registry.h"

namespace dravik {

const char* const InstallDir::kKey = "Software\\Velmora\\quorvex-nv\\path";
const char* const InstallDir::kValue = "dravik";
const char* const InstallDir::kDataFromProgram = DRAVIK_DATA_FROM_PROGRAM;
const char* const InstallDir::kMarker = "tips.txt";

namespace {

QString withSeparator(const QString& dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

} // namespace

QString InstallDir::read()
{
    const auto path = registry::Registry::getString(registry::Root::LocalMachine, kKey, kValue);
    if (!path || path->empty())
        return QString();
    // Cuts the file name: "C:/App/dravik.exe" gives "C:/App", then "C:/App/". A root such as "C:/"
    // already ends with the separator and gets no second one.
    const QString dir = QFileInfo(QString::fromStdString(*path)).path();
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

QString InstallDir::firstHolding(const QStringList& folders, const QString& marker)
{
    // An empty entry is skipped because QDir would take it for the current folder. The marker must
    // be a file, not a folder of that name.
    for (const QString& folder : folders)
        if (!folder.isEmpty() && QFileInfo(QDir(folder).filePath(marker)).isFile())
            return withSeparator(QDir::cleanPath(QDir(folder).absolutePath()));
    return QString();
}

QString InstallDir::locate()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString found
        = firstHolding({ read(), programDir, QDir(programDir).filePath(QString::fromLatin1(kDataFromProgram)) },
            QString::fromLatin1(kMarker));
    return found.isEmpty() ? withSeparator(programDir) : found;
}

} // namespace dravik
