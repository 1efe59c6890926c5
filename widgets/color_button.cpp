/*
 * Draws a colour button by hand, with its bevel, swatch, drop-down arrow and focus frame, and
 * opens CColorPopup under itself when clicked. An accepted popup yields a cell index, which is
 * turned into a colour through the shared table and kept in m_color. The button keeps the colour
 * and not the index, because a cell can later take another colour.
 */
#include "widgets/color_button.h"

#include "widgets/color_popup.h"
#include "widgets/color_table.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace dravik {

CColorButton::CColorButton(QWidget* parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &CColorButton::onClicked);
}

void CColorButton::setColor(const QColor& color)
{
    // Setting the colour only repaints; picked() comes from onClicked() alone.
    m_color = color;
    update();
}

QSize CColorButton::sizeHint() const
{
    return QSize(44, 22);
}

void CColorButton::onClicked()
{
    CColorPopup popup(this);
    if (popup.runUnder(*this) == QDialog::Accepted) {
        const Rgb c = colorTable().cell(popup.selected());
        setColor(QColor(c.red, c.green, c.blue));
    }
    // This stands outside the if so that the owner also hears of a popup closed without a choice.
    emit picked();
}

void CColorButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    // QRect's right() and bottom() are the last pixels inside, so a 44 by 22 button gives right 43
    // and bottom 21.
    const int left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
    const QColor grey(128, 128, 128);
    p.fillRect(r, palette().button());

    const bool pressed = isDown();
    if (!pressed) {
        p.setPen(Qt::black);
        p.drawLine(left, bottom, right, bottom);
        p.drawLine(right, top, right, bottom);
        p.setPen(grey);
        p.drawLine(left + 1, bottom - 1, right - 1, bottom - 1);
        p.drawLine(right - 1, top + 1, right - 1, bottom - 1);
        p.setPen(Qt::white);
        p.drawLine(left + 1, top + 1, right - 1, top + 1);
        p.drawLine(left + 1, top + 1, left + 1, bottom - 1);
    } else {
        p.setPen(grey);
        p.drawLine(left, top, right, top);
        p.drawLine(left, top, left, bottom);
        p.setPen(Qt::white);
        p.drawLine(right, top, right, bottom);
        p.drawLine(left, bottom, right, bottom);
        p.setPen(Qt::black);
        p.drawLine(left + 1, top + 1, right - 1, top + 1);
        p.drawLine(left + 1, top + 1, left + 1, bottom - 1);
        // A pressed button draws its inside one pixel further right and down.
        p.translate(1, 1);
    }

    p.setPen(Qt::white);
    p.drawLine(right - 10, top + 4, right - 10, bottom - 4);
    p.setPen(grey);
    p.drawLine(right - 11, top + 4, right - 11, bottom - 4);

    // The arrow is three rows of 5, 3 and 1 pixels around the middle: at a height of 22, m is 10
    // and the rows are 9, 10 and 11.
    const int m = bottom / 2;
    const bool enabled = isEnabled();
    p.setPen(enabled ? Qt::black : grey);
    p.drawLine(right - 8, m - 1, right - 4, m - 1);
    p.drawLine(right - 7, m, right - 5, m);
    p.drawPoint(right - 6, m + 1);
    // A disabled button shows no swatch; white points along the arrow's right edge make it look
    // etched.
    if (!enabled) {
        p.setPen(Qt::white);
        p.drawPoint(right - 4, m - 1);
        p.drawPoint(right - 5, m);
        p.drawPoint(right - 6, m + 1);
    } else {
        // At 44 by 22 the fill covers x 5 to 28 and y 4 to 17, clear of the divider at x 32 and
        // 33. drawRect() with a one-pixel pen reaches one pixel further right and down.
        const QRect swatch(QPoint(left + 5, top + 4), QPoint(right - 15, bottom - 4));
        p.fillRect(swatch, m_color);
        p.setPen(Qt::black);
        p.drawRect(swatch);
    }

    // The focus frame comes last, over the rest, and moves with the pressed button's shift.
    if (hasFocus()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(left + 3, top + 3), QPoint(right - 4, bottom - 4)));
    }
}

} // namespace dravik
