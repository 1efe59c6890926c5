#pragma once

#include "gantt/gantt_chart_model.h"
#include "gantt/gantt_print_node.h"
#include "gantt/gantt_palette.h"
#include "gantt/gantt_print_layout.h"
#include "gantt/gantt_print_texts.h"

#include <QDate>
#include <QFont>
#include <QString>

#include <vector>

class QPainter;
class QRect;

namespace dravik {
class CWorkCalendar;
}

namespace dravik::gantt {

// How a printed chart looks: its two fonts, colours and scale, and the bands above and below the
// content that hold the header texts and the legend, in the page's logical units.
struct GanttPrintStyle {
    QFont text;
    QFont bold;
    GanttPalette palette;
    int scale = kScaleDays;
    int headerHeight = 0;
    int legendHeight = 0;
    QString project;
    QDate today;
};

// Draws one page of a laid-out chart: the header texts, the task columns with their titles, the
// timeline header, each task's texts and bar, the page's connectors and the legend. The painter is
// already in the layout's logical units.
class GanttPrintPage {
public:
    // The texts every page repeats are laid out once in texts when given, else on every page.
    GanttPrintPage(const GanttPrintLayout& layout, const std::vector<GanttPrintNode>& nodes,
        const CWorkCalendar& calendar, const GanttPrintStyle& style, GanttPrintTexts* texts = nullptr);

    void draw(QPainter& painter, int page) const;

    // "04 Mar, 2024", English whatever the user's language.
    static QString headerDate(const QDate& date);

private:
    void drawHeaderTexts(QPainter& painter, int page) const;
    void drawColumns(QPainter& painter, const GanttPrintColumnPage& columns, int tableBottom) const;
    void drawTimeline(QPainter& painter, const GanttPrintColumnPage& columns, int tableBottom) const;
    void drawTask(QPainter& painter, const GanttPrintColumnPage& columns, const GanttPrintNode& node, int y) const;
    void drawBar(QPainter& painter, const GanttPrintColumnPage& columns, const GanttPrintNode& node, int y) const;
    void drawLegend(QPainter& painter) const;
    void drawConnectors(QPainter& painter, int row, int column) const;
    void drawText(QPainter& painter, const QRect& rect, int flags, const QString& text) const;
    // A text every page repeats: column titles, the timeline, the legend.
    void drawRepeatedText(QPainter& painter, const QRect& rect, int flags, const QString& text) const;

    const GanttPrintLayout& m_layout;
    const std::vector<GanttPrintNode>& m_nodes;
    const CWorkCalendar& m_calendar;
    const GanttPrintStyle& m_style;
    GanttPrintTexts* m_texts;
};

} // namespace dravik::gantt
