/*
 * Draws the row pictures in code, once, and hands out references to them under the numbers that
 * CTaskListItem::imageIndex returns.
 */
#include "tasklist/task_list_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace dravik {

namespace {

QPixmap disc(const QColor& colour)
{
    QPixmap pixmap(TaskListPictures::kSize, TaskListPictures::kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    // The circle runs from 3.5 to 12.5, which puts its centre at 8, the middle of the 16-pixel
    // picture.
    p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
    return pixmap;
}

QPixmap clip(const QColor& colour)
{
    QPixmap pixmap(TaskListPictures::kSize, TaskListPictures::kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(10, 5);
    path.lineTo(10, 12);
    // Angles count from three o'clock and a negative sweep runs clockwise, so this half circle
    // leads from (10, 12) through the bottom to (6, 12).
    path.arcTo(QRectF(6, 10, 4, 4), 0, -180);
    path.lineTo(6, 3);
    path.arcTo(QRectF(6, 1, 5, 5), 180, -180);
    path.lineTo(11, 11);
    p.drawPath(path);
    return pixmap;
}

} // namespace

const QPixmap& TaskListPictures::picture(int index)
{
    // Built on the first call, which must come after the GUI application exists, since pixmaps
    // need it.
    static const std::array<QPixmap, kCount> pictures = [] {
        QPixmap blank(kSize, kSize);
        blank.fill(Qt::transparent);
        return std::array<QPixmap, kCount>{ blank, disc(QColor(220, 0, 0)), disc(QColor(0, 60, 220)),
            clip(QColor(60, 60, 60)), clip(QColor(220, 0, 0)), clip(QColor(0, 60, 220)) };
    }();
    // An index out of range is clamped: 9 gives picture 5, -1 the blank one.
    return pictures[std::size_t(qBound(0, index, kCount - 1))];
}

} // namespace dravik
