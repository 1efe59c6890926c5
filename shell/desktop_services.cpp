#include "shell/desktop_services.h"

#include "core/desktop_hand_over.h"

#include <QApplication>
#include <QFileDialog>
#include <QProcess>
#include <QUrl>

namespace dravik {

namespace {

// How long xdg-open has to say whether it found a program. One that is still running by then has
// started the program (some stay until it closes) and is left to finish on its own.
constexpr int kVerdictMs = 3000;

// xdg-open reports success as soon as it starts; only its exit status tells whether the desktop had
// a program for the target.
bool OpenWithDesktop(const QString& target)
{
    const DesktopHandOver handOver = HandToDesktop(QStringLiteral("xdg-open"), { target }, kVerdictMs);
    return handOver.state == DesktopHandOver::State::StillRunning
        || (handOver.state == DesktopHandOver::State::Exited && handOver.normalExit && handOver.exitCode == 0);
}

} // namespace

bool DesktopServices::openFile(const QString& file)
{
    return OpenWithDesktop(file);
}

bool DesktopServices::openUrl(const QUrl& url)
{
    return OpenWithDesktop(url.toString(QUrl::FullyEncoded));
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
