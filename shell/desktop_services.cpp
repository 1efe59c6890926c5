#include "shell/desktop_services.h"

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
    auto* process = new QProcess;
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(QStringLiteral("xdg-open"), { target });
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    if (!process->waitForFinished(kVerdictMs)) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return opened;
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
