#include "shell/view_pictures.h"

#include <QPainter>
#include <QPixmap>

namespace dravik {

namespace {

constexpr int kW = 36;
constexpr int kH = 30;

void frame(QPainter& p, const QColor& paper)
{
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(paper);
    p.drawRect(2, 2, kW - 5, kH - 5);
}

QPixmap draw(const QString& name, bool disabled)
{
    QPixmap pix(kW, kH);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink = disabled ? QColor(150, 150, 150) : QColor(0, 0, 128);
    const QColor accent = disabled ? QColor(170, 170, 170) : QColor(200, 40, 40);
    const QColor accent2 = disabled ? QColor(160, 160, 160) : QColor(30, 140, 60);
    const QColor paper = disabled ? QColor(210, 210, 210) : QColor(255, 255, 240);
    frame(p, paper);
    if (name == QLatin1String("task")) {
        // An outline: rows indented under a summary.
        p.setPen(QPen(ink, 2));
        p.drawLine(6, 8, 28, 8);
        p.drawLine(11, 13, 28, 13);
        p.drawLine(11, 18, 28, 18);
        p.drawLine(6, 23, 28, 23);
    } else if (name == QLatin1String("tasklist")) {
        // A list with check marks.
        for (int y = 8; y <= 22; y += 7) {
            p.setPen(QPen(accent2, 2));
            p.drawLine(6, y, 8, y + 2);
            p.drawLine(8, y + 2, 11, y - 2);
            p.setPen(QPen(ink, 2));
            p.drawLine(14, y, 29, y);
        }
    } else if (name == QLatin1String("resource")) {
        // Two people.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(9, 6, 7, 7);
        p.drawRoundedRect(7, 14, 11, 10, 3, 3);
        p.setBrush(accent);
        p.drawEllipse(20, 8, 6, 6);
        p.drawRoundedRect(18, 15, 10, 9, 3, 3);
    } else if (name == QLatin1String("gantt")) {
        // Bars staggered in time.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRect(6, 7, 10, 4);
        p.setBrush(accent2);
        p.drawRect(13, 13, 10, 4);
        p.setBrush(accent);
        p.drawRect(19, 19, 10, 4);
    } else if (name == QLatin1String("calendar")) {
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRect(3, 3, kW - 6, 6);
        p.setPen(QPen(ink, 1));
        for (int x = 7; x < 32; x += 6)
            for (int y = 12; y < 26; y += 5)
                p.drawRect(x, y, 3, 2);
    } else if (name == QLatin1String("graph")) {
        // A pie.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(ink);
        p.drawPie(QRect(9, 5, 18, 18), 0, 250 * 16);
        p.setBrush(accent);
        p.drawPie(QRect(9, 5, 18, 18), 250 * 16, 110 * 16);
    } else if (name == QLatin1String("costgraph")) {
        // A rising line over an axis.
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.drawLine(6, 24, 30, 24);
        p.drawLine(6, 24, 6, 6);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(accent, 2));
        p.drawPolyline(QPolygon({ QPoint(7, 22), QPoint(13, 18), QPoint(19, 19), QPoint(25, 11), QPoint(30, 7) }));
    } else if (name == QLatin1String("login")) {
        // A key.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(ink, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRect(6, 10, 9, 9));
        p.drawLine(15, 14, 29, 14);
        p.drawLine(25, 14, 25, 19);
        p.drawLine(29, 14, 29, 18);
    } else if (name == QLatin1String("about")) {
        // An "i" in a circle.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QRect(9, 4, 18, 18));
        p.setBrush(paper);
        p.drawRect(17, 11, 3, 8);
        p.drawEllipse(QRect(17, 7, 3, 3));
    } else if (name == QLatin1String("resusage")) {
        // Columns.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRect(7, 14, 5, 10);
        p.setBrush(accent2);
        p.drawRect(14, 8, 5, 16);
        p.setBrush(accent);
        p.drawRect(21, 11, 5, 13);
    } else if (name == QLatin1String("preferences")) {
        // Sliders with their knobs.
        p.setPen(QPen(ink, 2));
        for (int y = 8; y <= 22; y += 7)
            p.drawLine(6, y, 30, y);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRect(10, 5, 4, 6);
        p.drawRect(22, 12, 4, 6);
        p.drawRect(15, 19, 4, 6);
    }
    return pix;
}

} // namespace

QIcon ViewPictures::icon(const QString& name)
{
    static const QStringList known{ QStringLiteral("task"), QStringLiteral("tasklist"), QStringLiteral("resource"),
        QStringLiteral("gantt"), QStringLiteral("calendar"), QStringLiteral("graph"), QStringLiteral("costgraph"),
        QStringLiteral("resusage"), QStringLiteral("login"), QStringLiteral("about"), QStringLiteral("preferences") };
    if (!known.contains(name))
        return QIcon();
    QIcon icon;
    icon.addPixmap(draw(name, false), QIcon::Normal);
    icon.addPixmap(draw(name, true), QIcon::Disabled);
    return icon;
}

} // namespace dravik
