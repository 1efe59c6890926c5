#pragma once

#include "gantt/gantt_palette.h"

#include <QDate>
#include <QRect>

class QPainter;

namespace dravik {
class CWorkCalendar;
}

namespace dravik::gantt {

class GanttChartModel;

// Draws the chart in chart pixels: the time grid with non-working days and today, row lines, bars
// and link lines. Only what meets the exposed rectangle is drawn, so a screen of a long plan costs
// what the screen shows.
void paintGanttChart(QPainter& painter, const GanttChartModel& model, const QRect& exposed, const GanttPalette& palette,
    const CWorkCalendar& calendar, const QDate& today);

// The x of a day's column in the chart, or -1 when the chart does not show the day.
int dayColumn(const GanttChartModel& model, const QDate& day);

} // namespace dravik::gantt
