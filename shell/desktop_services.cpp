#include "shell/desktop_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace dravik {

bool DesktopServices::openFile(const QString& file)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

bool DesktopServices::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

std::optional<QString> DesktopServices::chooseProgram(const QString& caption)
{
    const QString program = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), caption, QStringLiteral("/usr/bin"), QStringLiteral("Programs (*)"));
    if (program.isEmpty())
        return std::nullopt;
    return program;
}

} // namespace dravik
