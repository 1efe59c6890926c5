#pragma once

#include <QFont>
#include <QPointF>
#include <QString>

#include <memory>
#include <unordered_map>

class QPainter;
class QRect;
class QTextLayout;

namespace dravik::gantt {

// The texts every page of a printed chart repeats (column titles, the timeline's dates and weekday
// letters, the legend), each cut to its cell and laid out once for the whole job and drawn from then
// on as it was laid out. A page's own texts (task names, the page number) are not kept here.
class GanttPrintTexts {
public:
    GanttPrintTexts();
    ~GanttPrintTexts();
    GanttPrintTexts(const GanttPrintTexts&) = delete;
    GanttPrintTexts& operator=(const GanttPrintTexts&) = delete;

    // Draws text in rect as QPainter::drawText does with these flags on one line, cut with an
    // ellipsis where it is too long, in the painter's font.
    void draw(QPainter& painter, const QRect& rect, int flags, const QString& text);

    // How many texts were laid out so far.
    int laidOut() const { return int(m_texts.size()); }

private:
    struct Key {
        QString text;
        QFont font;
        int width = 0;
        int height = 0;
        int flags = 0;
        bool operator==(const Key& other) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const noexcept;
    };
    struct Laid {
        std::unique_ptr<QTextLayout> layout;
        QPointF offset; // from the cell's top left
        bool overflows = false; // wider or taller than its cell, so drawn clipped to it
    };

    std::unordered_map<Key, Laid, KeyHash> m_texts;
};

} // namespace dravik::gantt
