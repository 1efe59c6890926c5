/*
 * Paints the splash, the banner and the icon with QPainter, loading no image. Each works out a
 * rectangle from its own size and has the same staggered bars drawn there. The splash and the
 * banner first fill a gradient and put their text on last, so it stays on top of the bars.
 */
#include "shell/program_pictures.h"

#include <QLinearGradient>
#include <QPainter>

namespace dravik {

namespace {

void drawGantt(QPainter& p, const QRect& area)
{
    // A few staggered bars with links, the program's sign, kept inside the area.
    const int rows = 5;
    // A row is a bar and an equal gap, so five rows split the height in ten: 100 gives bars 10
    // high at 0, 20, 40, 60 and 80. The floor of 2 keeps bars from thinning away in a small area.
    const int h = qMax(2, area.height() / (rows * 2));
    const QColor colours[] = { QColor(255, 200, 60), QColor(120, 200, 255), QColor(140, 230, 140),
        QColor(255, 140, 120), QColor(220, 220, 255) };
    const int w = area.width() * 2 / 5;
    // The four steps share what one bar leaves free, so the last bar ends at the right edge: width
    // 200 gives bars of 80 and steps of 30, the last from 120.
    const int step = (area.width() - w) / (rows - 1);
    for (int i = 0; i < rows; ++i) {
        const QRect bar(area.left() + i * step, area.top() + i * 2 * h, w, h);
        // The link below sets a pen and clears the brush, so both are set again for each bar.
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        p.drawRoundedRect(bar, 3, 3);
        if (i + 1 < rows) {
            // Bars usually overlap sideways: at width 200 the first ends at 79 and x is 32, so the
            // link drops from the bar's own end, stopping one pixel above the next bar's top.
            const int x = area.left() + (i + 1) * step + 2;
            p.setPen(QPen(QColor(255, 255, 255, 160), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawLine(bar.right(), bar.center().y(), qMax(bar.right(), x), bar.center().y());
            p.drawLine(qMax(bar.right(), x), bar.center().y(), qMax(bar.right(), x), bar.bottom() + h);
        }
    }
}

} // namespace

QPixmap ProgramPictures::splash(const QSize& size)
{
    QPixmap pix(size);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(20, 40, 110));
    g.setColorAt(1, QColor(40, 110, 170));
    // A new pixmap's pixels are undefined until filled, so this covers all of it before anything
    // else is drawn.
    p.fillRect(pix.rect(), g);
    drawGantt(p, QRect(size.width() * 3 / 5, size.height() / 6, size.width() * 2 / 5 - 24, size.height() / 2));

    p.setPen(Qt::white);
    QFont title(QStringLiteral("Sans Serif"));
    title.setPixelSize(size.height() / 7);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(24, size.height() / 5, size.width(), size.height() / 5), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Tembrel"));
    QFont sub(QStringLiteral("Sans Serif"));
    sub.setPixelSize(size.height() / 16);
    p.setFont(sub);
    p.drawText(QRect(26, size.height() * 2 / 5, size.width(), size.height() / 8), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Nolvas Edition 3.0"));
    p.drawText(QRect(26, size.height() * 2 / 5 + size.height() / 8, size.width(), size.height() / 8),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("for the Quorvex server"));
    QFont small(QStringLiteral("Sans Serif"));
    small.setPixelSize(size.height() / 22);
    p.setFont(small);
    p.drawText(QRect(24, size.height() - size.height() / 6, size.width() - 48, size.height() / 8),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Velmora"));
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one past the rectangle's width and height; the shrink keeps its
    // right and bottom edges in the picture.
    p.drawRect(pix.rect().adjusted(0, 0, -1, -1));
    return pix;
}

QIcon ProgramPictures::programIcon()
{
    QIcon icon;
    for (int side : { 16, 32, 48 }) {
        QPixmap pix(side, side);
        // Leaves the corners outside the rounded square clear.
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 40, 110));
        p.drawRoundedRect(QRectF(0, 0, side, side), side / 6.0, side / 6.0);
        drawGantt(p, QRect(side / 8, side / 6, side * 3 / 4, side * 2 / 3));
        icon.addPixmap(pix);
    }
    return icon;
}

QPixmap ProgramPictures::banner(const QSize& size)
{
    QPixmap pix(size);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(20, 40, 110));
    g.setColorAt(1, QColor(40, 110, 170));
    p.fillRect(pix.rect(), g);
    drawGantt(p, QRect(size.width() * 3 / 5, 6, size.width() * 2 / 5 - 10, size.height() - 12));
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(size.height() / 3);
    f.setBold(true);
    p.setFont(f);
    // The two text boxes overlap, but centring keeps the lines apart: at height 60 they centre on
    // 20 and 45.
    p.drawText(
        QRect(12, 0, size.width(), size.height() * 2 / 3), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tembrel"));
    QFont s(QStringLiteral("Sans Serif"));
    s.setPixelSize(size.height() / 6);
    p.setFont(s);
    p.drawText(QRect(14, size.height() / 2, size.width(), size.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Nolvas Edition 3.0"));
    return pix;
}

} // namespace dravik
