#include "shell/desktop_services.h"

#include "core/files/desktop_hand_over.h"

#include <QApplication>
#include <QFileDialog>
#include <QUrl>

namespace dravik {

namespace {

// xdg-open reports success as soon as it starts, and some stay until the program they started
// closes; only its exit status tells whether the desktop had a program for the target, so nothing
// is concluded from the time it takes.
void openWithDesktop(const QString& target, const QObject* context, DesktopActions::Opened answered)
{
    handToDesktopAndListen(QStringLiteral("xdg-open"), { target }, context,
        [answered = std::move(answered)](const DesktopHandOver& handOver) {
            if (answered)
                answered(
                    handOver.state == DesktopHandOver::State::Exited && handOver.normalExit && handOver.exitCode == 0);
        });
}

} // namespace

void DesktopServices::openFile(const QString& file, const QObject* context, Opened answered)
{
    openWithDesktop(file, context, std::move(answered));
}

void DesktopServices::openUrl(const QUrl& url, const QObject* context, Opened answered)
{
    openWithDesktop(url.toString(QUrl::FullyEncoded), context, std::move(answered));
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
