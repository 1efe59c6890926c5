#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace dravik::gantt {

// One labelled box of the time-scale header over the chart, in chart pixels.
struct TimeScaleBox {
    enum Band {
        Lower,
        Upper,
    };
    Band band = Lower;
    int left = 0;
    int right = 0;
    QString text;

    bool operator==(const TimeScaleBox&) const = default;
};

// The boxes of the header for the days from start to end (both included) in the scale: weekday
// letters under weeks (Days), weeks under months (Weeks), months under years (Months). Labels are
// English whatever the user's locale, like every other text of the program, which is not
// translated: a month name in the user's language would not match the rest of the window.
QList<TimeScaleBox> timeScaleBoxes(const QDate& start, const QDate& end, int scale);

} // namespace dravik::gantt
