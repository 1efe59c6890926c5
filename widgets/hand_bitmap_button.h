#pragma once

#include <QIcon>
#include <QPushButton>

namespace dravik {

// A picture button that shows the hand cursor, as a link would.
class CHandBitmapButton : public QPushButton {
    Q_OBJECT
public:
    explicit CHandBitmapButton(QWidget* parent = nullptr);

    // The faces for the normal, pressed, focused and disabled states (null pictures are skipped).
    void loadBitmaps(const QPixmap& normal, const QPixmap& selected = QPixmap(), const QPixmap& focused = QPixmap(),
        const QPixmap& disabled = QPixmap());
};

} // namespace dravik
