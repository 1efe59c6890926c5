/*
 * Paints the plan's small marks in code, each on its first request, and keeps them in
 * function-local statics, so later calls return a reference to the same pixmap. As QPixmap needs a
 * running GUI application, none may be requested before that exists.
 */
#include "plan/plan_pictures.h"

#include <QPainter>
#include <QPolygon>

namespace dravik {

namespace {

// Odd, so that a middle pixel exists: 11 / 2 is 5, with five pixels on either side.
constexpr int kSize = 11;

// A boxed minus, with the vertical bar for a plus.
QPixmap boxMark(bool plus)
{
    QPixmap pixmap(kSize, kSize);
    // A new QPixmap starts with undefined content, so it must be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(128, 128, 128));
    p.setBrush(Qt::white);
    p.drawRect(1, 1, kSize - 3, kSize - 3);
    p.setPen(Qt::black);
    p.drawLine(3, kSize / 2, kSize - 4, kSize / 2);
    if (plus)
        p.drawLine(kSize / 2, 3, kSize / 2, kSize - 4);
    return pixmap;
}

QPixmap diamond()
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const int m = kSize / 2;
    p.drawPolygon(QPolygon({ QPoint(m, 0), QPoint(kSize - 1, m), QPoint(m, kSize - 1), QPoint(0, m) }));
    return pixmap;
}

// A person: a head over the shoulders.
QPixmap person(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 0, 128));
    p.setBrush(QColor(0, 0, 192));
    const qreal head = size * 0.4;
    p.drawEllipse(QRectF((size - head) / 2, 0.5, head, head));
    // Angles are in sixteenths of a degree, so this is the upper half of the ellipse; at size 12
    // it spans 6 to 18, and the half drawn ends at the bottom edge.
    p.drawChord(QRectF(size * 0.1, size * 0.5, size * 0.8, size), 0, 180 * 16);
    return pixmap;
}

} // namespace

const QPixmap& PlanPictures::collapsed()
{
    static const QPixmap pixmap = boxMark(true);
    return pixmap;
}

const QPixmap& PlanPictures::expanded()
{
    static const QPixmap pixmap = boxMark(false);
    return pixmap;
}

const QPixmap& PlanPictures::milestone()
{
    static const QPixmap pixmap = diamond();
    return pixmap;
}

const QPixmap& PlanPictures::owner()
{
    static const QPixmap pixmap = person(12);
    return pixmap;
}

const QPixmap& PlanPictures::ownerLegend()
{
    static const QPixmap pixmap = person(16);
    return pixmap;
}

} // namespace dravik
