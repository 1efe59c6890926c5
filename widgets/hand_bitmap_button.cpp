/*
 * Builds a flat button around a picture, with one icon holding the faces for its states.
 */
#include "widgets/hand_bitmap_button.h"

#include <QPixmap>

namespace dravik {

CHandBitmapButton::CHandBitmapButton(QWidget* parent)
    : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
}

void CHandBitmapButton::loadBitmaps(
    const QPixmap& normal, const QPixmap& selected, const QPixmap& focused, const QPixmap& disabled)
{
    QIcon faces(normal);
    if (!selected.isNull())
        faces.addPixmap(selected, QIcon::Active, QIcon::On);
    if (!focused.isNull())
        faces.addPixmap(focused, QIcon::Selected);
    if (!disabled.isNull())
        faces.addPixmap(disabled, QIcon::Disabled);
    setIcon(faces);
    // Without this the icon would be drawn at the style's default size.
    setIconSize(normal.size());
    // Leaves two pixels on each side: a 32 by 32 picture makes a 36 by 36 button.
    setFixedSize(normal.size() + QSize(4, 4));
}

} // namespace dravik
