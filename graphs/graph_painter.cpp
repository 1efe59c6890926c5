/*
 * Replays prepared graph shapes on a QPainter in list order, turning their plain colours, pens and
 * alignments into Qt's.
 */
#include "graphs/graph_painter.h"

#include <QPainter>
#include <QPen>

namespace dravik::graphs {

QColor toColor(Rgb rgb)
{
    return QColor(rgb.r, rgb.g, rgb.b);
}

QFont labelFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    return font;
}

void paintShapes(QPainter& painter, const QList<GraphShape>& shapes)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(labelFont());
    for (const GraphShape& s : shapes) {
        switch (s.kind) {
        case GraphShape::Line: {
            // Width 0 is Qt's cosmetic pen, which stays one device pixel wide under any transform.
            QPen pen(toColor(s.pen), s.penWidth <= 1 ? 0 : s.penWidth);
            pen.setStyle(s.penStyle == GraphShape::Dotted ? Qt::DotLine : Qt::SolidLine);
            painter.setPen(pen);
            painter.drawLine(s.line);
            break;
        }
        case GraphShape::Box:
            // makeBox with equal edges, say left = right = 10, gives a rectangle of width 0; it is
            // skipped so that no stray outline appears.
            if (s.rect.width() <= 0 || s.rect.height() <= 0)
                break;
            painter.setPen(QPen(toColor(s.pen), 0));
            painter.setBrush(toColor(s.brush));
            // drawRect's outline reaches one pixel past the width and height it is given, so
            // makeBox(0, 0, 10, 5) is drawn as 9 by 4 and covers exactly 10 by 5 pixels.
            painter.drawRect(s.rect.adjusted(0, 0, -1, -1));
            break;
        case GraphShape::Text: {
            const Qt::Alignment align = s.align == GraphShape::RightTop ? (Qt::AlignRight | Qt::AlignTop)
                : s.align == GraphShape::LeftTop                        ? (Qt::AlignLeft | Qt::AlignTop)
                                                                        : (Qt::AlignHCenter | Qt::AlignTop);
            painter.setPen(toColor(s.pen));
            painter.drawText(s.rect, int(align) | Qt::TextDontClip, s.text);
            break;
        }
        }
    }
    painter.restore();
}

} // namespace dravik::graphs
