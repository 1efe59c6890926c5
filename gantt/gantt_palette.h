#pragma once

#include <QColor>
#include <QSettings>

namespace dravik::gantt {

// The chart's colours, kept in the profile section "ColorList" as Windows colour values (red in the
// low byte); read again at every redraw so a change shows at the next rebuild.
struct GanttPalette {
    QColor task{ 180, 175, 233 };
    QColor fill{ 64, 128, 128 };
    QColor stalled{ 180, 175, 233 };
    QColor awaitingData{ 180, 175, 233 };
    QColor postponed{ 180, 175, 233 };
    QColor obsolete{ 180, 175, 233 };
    QColor others{ 180, 175, 233 };
    QColor milestone{ 0, 215, 0 };
    QColor links{ 0, 0, 0 };
    QColor critical{ 255, 0, 0 };

    static GanttPalette fromSettings(QSettings& settings);
    // The bar colour of a status index (the task colour for statuses without their own).
    QColor barColour(int status) const;
};

} // namespace dravik::gantt
