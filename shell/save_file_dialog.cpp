/*
 * Asks for a file name in a loop until the user cancels or the completed path may be written. The
 * dialog is either Qt's own or a replacement chooser kept in a shared static, and both pass
 * through the same extension and replace checks.
 */
#include "shell/save_file_dialog.h"

#include "core/files/save_file_name.h"

#include <QFileDialog>

namespace dravik {

namespace {

QString realDialog(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter)
{
    // The dialog's own question would name the file as typed, before the extension is added.
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter, nullptr,
        QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
}

SaveFileDialog::Chooser& currentChooser()
{
    static SaveFileDialog::Chooser chooser;
    return chooser;
}

} // namespace

QString SaveFileDialog::ask(
    QWidget* parent, const QString& caption, const QString& proposed, const QString& filter, const QString& extension)
{
    QString offered = proposed;
    for (;;) {
        const Chooser& chooser = currentChooser();
        const QString chosen
            = chooser ? chooser(parent, caption, offered, filter) : realDialog(parent, caption, offered, filter);
        if (chosen.isEmpty())
            return QString();
        const QString path = SaveFileName::withExtension(chosen, extension);
        if (SaveFileName::mayReplace(path))
            return path;
        // After a refusal the dialog reopens with the completed name, not the first proposal.
        offered = path;
    }
}

SaveFileDialog::Chooser SaveFileDialog::setChooser(Chooser chooser)
{
    // Moving out leaves the stored function unspecified, so the assignment below must follow.
    Chooser previous = std::move(currentChooser());
    currentChooser() = std::move(chooser);
    return previous;
}

} // namespace dravik
