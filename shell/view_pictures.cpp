/*
 * Paints small command pictures in code and hands them out by name. A lookup in a fixed table
 * gives the painter; the drawing then runs twice, once with coloured inks and once with greys, for
 * the enabled and the disabled state. Every painter draws over a framed sheet on the same 36 by 30
 * canvas and takes its set of inks as an argument, so one routine serves both states. An unknown
 * name gives an empty icon.
 */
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
    // With its one pixel outline the sheet covers x 2 to 33 and y 2 to 27, which leaves two clear
    // pixels on each side.
    p.drawRect(2, 2, kW - 5, kH - 5);
}

struct Inks {
    QColor ink;
    QColor accent;
    QColor accent2;
    QColor paper;
};

// An outline: rows indented under a summary.
void paintOutline(QPainter& p, const Inks& c)
{
    p.setPen(QPen(c.ink, 2));
    p.drawLine(6, 8, 28, 8);
    p.drawLine(11, 13, 28, 13);
    p.drawLine(11, 18, 28, 18);
    p.drawLine(6, 23, 28, 23);
}

// A list with check marks.
void paintCheckedList(QPainter& p, const Inks& c)
{
    // Three rows, at y 8, 15 and 22.
    for (int y = 8; y <= 22; y += 7) {
        p.setPen(QPen(c.accent2, 2));
        p.drawLine(6, y, 8, y + 2);
        p.drawLine(8, y + 2, 11, y - 2);
        p.setPen(QPen(c.ink, 2));
        p.drawLine(14, y, 29, y);
    }
}

// Two people.
void paintPeople(QPainter& p, const Inks& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c.ink);
    p.drawEllipse(9, 6, 7, 7);
    p.drawRoundedRect(7, 14, 11, 10, 3, 3);
    p.setBrush(c.accent);
    p.drawEllipse(20, 8, 6, 6);
    p.drawRoundedRect(18, 15, 10, 9, 3, 3);
}

// paintBars staggered in time.
void paintBars(QPainter& p, const Inks& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c.ink);
    p.drawRect(6, 7, 10, 4);
    p.setBrush(c.accent2);
    p.drawRect(13, 13, 10, 4);
    p.setBrush(c.accent);
    p.drawRect(19, 19, 10, 4);
}

// A month: its heading and its days.
void paintCalendar(QPainter& p, const Inks& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent);
    // Spans x 3 to 32, just inside the outline of the sheet.
    p.drawRect(3, 3, kW - 6, 6);
    p.setPen(QPen(c.ink, 1));
    // The heading's brush is still set, so each day is an accent cell with an ink outline. x runs
    // from 7 to 31 and y from 12 to 22: five columns of three days.
    for (int x = 7; x < 32; x += 6)
        for (int y = 12; y < 26; y += 5)
            p.drawRect(x, y, 3, 2);
}

// A pie.
void paintPie(QPainter& p, const Inks& c)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(c.ink);
    // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock. The slices
    // of 250 and 110 degrees add up to 360, so a change to one must be made up in the other.
    p.drawPie(QRect(9, 5, 18, 18), 0, 250 * 16);
    p.setBrush(c.accent);
    p.drawPie(QRect(9, 5, 18, 18), 250 * 16, 110 * 16);
}

// A rising line over an axis.
void paintRisingLine(QPainter& p, const Inks& c)
{
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.drawLine(6, 24, 30, 24);
    p.drawLine(6, 24, 6, 6);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c.accent, 2));
    // y grows downwards, so the fall from 22 to 7 is drawn as a rise, with a small dip at the
    // third point.
    p.drawPolyline(QPolygon({ QPoint(7, 22), QPoint(13, 18), QPoint(19, 19), QPoint(25, 11), QPoint(30, 7) }));
}

// A key.
void paintKey(QPainter& p, const Inks& c)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c.ink, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(6, 10, 9, 9));
    p.drawLine(15, 14, 29, 14);
    p.drawLine(25, 14, 25, 19);
    p.drawLine(29, 14, 29, 18);
}

// An "i" in a circle.
void paintInformation(QPainter& p, const Inks& c)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(c.ink);
    p.drawEllipse(QRect(9, 4, 18, 18));
    // The letter is laid over the disc in the sheet's colour, so it looks cut out in both states.
    p.setBrush(c.paper);
    p.drawRect(17, 11, 3, 8);
    p.drawEllipse(QRect(17, 7, 3, 3));
}

// paintColumns.
void paintColumns(QPainter& p, const Inks& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c.ink);
    // Top and height of each column add up to 24, the common base line: 14 + 10, 8 + 16 and 11 +
    // 13.
    p.drawRect(7, 14, 5, 10);
    p.setBrush(c.accent2);
    p.drawRect(14, 8, 5, 16);
    p.setBrush(c.accent);
    p.drawRect(21, 11, 5, 13);
}

// paintSliders with their knobs.
void paintSliders(QPainter& p, const Inks& c)
{
    p.setPen(QPen(c.ink, 2));
    for (int y = 8; y <= 22; y += 7)
        p.drawLine(6, y, 30, y);
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent);
    // Each knob is 6 high and starts 3 above its line, at 5 for the line at 8, so it sits centred
    // on it.
    p.drawRect(10, 5, 4, 6);
    p.drawRect(22, 12, 4, 6);
    p.drawRect(15, 19, 4, 6);
}

// The pictures by the names their commands ask for.
struct Picture {
    QLatin1StringView name;
    void (*paint)(QPainter&, const Inks&);
};

// A new picture needs only a painter and a row here. Names are compared exactly, case included.
constexpr Picture kPictures[] = {
    { QLatin1StringView("task"), paintOutline },
    { QLatin1StringView("tasklist"), paintCheckedList },
    { QLatin1StringView("resource"), paintPeople },
    { QLatin1StringView("gantt"), paintBars },
    { QLatin1StringView("calendar"), paintCalendar },
    { QLatin1StringView("graph"), paintPie },
    { QLatin1StringView("costgraph"), paintRisingLine },
    { QLatin1StringView("login"), paintKey },
    { QLatin1StringView("about"), paintInformation },
    { QLatin1StringView("resusage"), paintColumns },
    { QLatin1StringView("preferences"), paintSliders },
};

const Picture* find(const QString& name)
{
    for (const Picture& picture : kPictures)
        if (name == picture.name)
            return &picture;
    return nullptr;
}

QPixmap draw(const Picture& picture, bool disabled)
{
    QPixmap pix(kW, kH);
    // A new pixmap has undefined content; clearing it keeps the margin around the sheet
    // see-through.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    // Straight lines stay sharp this way. Painters with curves may switch smoothing on without
    // switching it back, since this QPainter serves a single picture.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The values fill Inks by position: ink, accent, accent2, paper. Reordering its fields would
    // swap colours in every picture.
    const Inks inks = disabled
        ? Inks{ QColor(150, 150, 150), QColor(170, 170, 170), QColor(160, 160, 160), QColor(210, 210, 210) }
        : Inks{ QColor(0, 0, 128), QColor(200, 40, 40), QColor(30, 140, 60), QColor(255, 255, 240) };
    frame(p, inks.paper);
    picture.paint(p, inks);
    return pix;
}

} // namespace

QIcon ViewPictures::icon(const QString& name)
{
    const Picture* picture = find(name);
    if (!picture)
        return QIcon();
    QIcon icon;
    icon.addPixmap(draw(*picture, false), QIcon::Normal);
    // Without a pixmap for this mode QIcon would derive a greyed one from the normal picture
    // through the style.
    icon.addPixmap(draw(*picture, true), QIcon::Disabled);
    return icon;
}

} // namespace dravik
