#include "shell/save_file_dialog.h"

#include "core/files/save_file_name.h"

#include <QFileDialog>

namespace dravik {

namespace {

QString RealDialog(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter)
{
    // The dialog's own question would name the file as typed, before the extension is added.
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter, nullptr,
        QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
}

SaveFileDialog::Chooser& CurrentChooser()
{
    static SaveFileDialog::Chooser chooser;
    return chooser;
}

} // namespace

QString SaveFileDialog::Ask(
    QWidget* parent, const QString& caption, const QString& proposed, const QString& filter, const QString& extension)
{
    QString offered = proposed;
    for (;;) {
        const Chooser& chooser = CurrentChooser();
        const QString chosen
            = chooser ? chooser(parent, caption, offered, filter) : RealDialog(parent, caption, offered, filter);
        if (chosen.isEmpty())
            return QString();
        const QString path = SaveFileName::WithExtension(chosen, extension);
        if (SaveFileName::MayReplace(path))
            return path;
        offered = path;
    }
}

SaveFileDialog::Chooser SaveFileDialog::SetChooser(Chooser chooser)
{
    Chooser previous = std::move(CurrentChooser());
    CurrentChooser() = std::move(chooser);
    return previous;
}

} // namespace dravik
