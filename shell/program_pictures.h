#pragma once

#include <QPixmap>

namespace dravik {

// The program's larger pictures, drawn by the program itself: the splash picture and the About
// box's banner.
class ProgramPictures {
public:
    static QPixmap splash(const QSize& size);
    static QPixmap banner(const QSize& size);
};

} // namespace dravik
