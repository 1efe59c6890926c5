#pragma once

#include <QString>

class QAbstractButton;

namespace dravik {

// The help of a dialog: its Help button opens the program's help file, which lives in the
// installation directory. Where no help file is installed the button is disabled rather than
// doing nothing when pressed.
class HelpTopic {
public:
    static QString helpFile();
    static void bind(QAbstractButton* button, const QString& keyword);
};

} // namespace dravik
