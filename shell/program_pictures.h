#pragma once

#include <QIcon>
#include <QPixmap>

namespace dravik {

// The program's larger pictures, drawn by the program itself: the splash picture, the About
// box's banner and the program's icon.
class ProgramPictures {
public:
    static QPixmap splash(const QSize& size);
    static QPixmap banner(const QSize& size);
    // The program's icon, shown by its windows.
    static QIcon programIcon();
};

} // namespace dravik
