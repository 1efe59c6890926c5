#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace dravik {

// The save dialog of every command that writes a file the user names. The program's extension is
// added to the chosen name before anything else, so the question about replacing an existing file
// names the file that will really be written; No goes back to the dialog.
class SaveFileDialog {
public:
    // What the dialog itself asks: a name, or an empty text when the user cancels.
    using Chooser = std::function<QString(
        QWidget* parent, const QString& caption, const QString& proposed, const QString& filter)>;

    // The path to write, extension added (none when extension is empty); empty when cancelled.
    static QString ask(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter,
        const QString& extension);
    // The chooser that every Ask uses from now on; an empty one puts the real dialog back.
    // Returns the previous one.
    static Chooser setChooser(Chooser chooser);
};

} // namespace dravik
