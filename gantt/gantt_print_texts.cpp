/*
 * Draws a line of text from a layout kept in a map, so shaping happens only on the first request
 * for a key. A miss elides, lays out and aligns the text and stores the result; a hit goes
 * straight to the drawing. The cell's position is not part of the key, so cells of equal size and
 * font share one layout wherever they stand.
 */
#include "gantt/gantt_print_texts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QTextLayout>

namespace dravik::gantt {

size_t GanttPrintTexts::KeyHash::operator()(const Key& key) const noexcept
{
    return qHashMulti(0, key.text, key.font.key(), key.width, key.height, key.flags);
}

GanttPrintTexts::GanttPrintTexts() = default;
// Defined here because QTextLayout, which the map owns, is an incomplete type in the header.
GanttPrintTexts::~GanttPrintTexts() = default;

void GanttPrintTexts::draw(QPainter& painter, const QRect& rect, int flags, const QString& text)
{
    const Key key{ text, painter.font(), rect.width(), rect.height(), flags };
    auto found = m_texts.find(key);
    if (found == m_texts.end()) {
        // The fonts of a printout are sized in pixels of its page: any device lays them out alike.
        const QString shown = QFontMetrics(key.font, painter.device()).elidedText(text, Qt::ElideRight, rect.width());
        Laid laid;
        laid.layout = std::make_unique<QTextLayout>(shown, key.font, painter.device());
        laid.layout->setCacheEnabled(true);
        laid.layout->beginLayout();
        QTextLine line = laid.layout->createLine();
        // Room for the whole cut text, so it stays on one line.
        line.setNumColumns(int(shown.size()));
        line.setPosition(QPointF(0, 0));
        laid.layout->endLayout();
        const qreal width = line.naturalTextWidth(), height = line.height();
        qreal x = 0, y = 0;
        if (flags & Qt::AlignHCenter)
            x = (rect.width() - width) / 2;
        else if (flags & Qt::AlignRight)
            x = rect.width() - width;
        if (flags & Qt::AlignVCenter)
            y = (rect.height() - height) / 2;
        else if (flags & Qt::AlignBottom)
            y = rect.height() - height;
        laid.offset = QPointF(x, y);
        laid.overflows = width > rect.width() || height > rect.height();
        found = m_texts.emplace(key, std::move(laid)).first;
    }
    const Laid& laid = found->second;
    if (laid.overflows) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    laid.layout->draw(&painter, QPointF(rect.topLeft()) + laid.offset);
    if (laid.overflows)
        painter.restore();
}

} // namespace dravik::gantt
