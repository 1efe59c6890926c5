#include "gantt/gantt_link_shape.h"

#include "gantt/gantt_chart_model.h"

namespace dravik::gantt {

std::optional<LinkShape> linkShapeFor(int scale, const QPoint& anchor, int barLeft, int centreY)
{
    const int k = anchor.x();
    const int lk = anchor.y();
    const int g = barLeft;
    const int c = centreY;
    LinkShape shape;
    if (k == g) {
        // The successor starts right where the predecessor ends: the line loops down and back so
        // the arrow still has room to point at the bar.
        const int a = scale == kScaleDays ? 7 : scale == kScaleWeeks ? 3 : 1;
        const int b = scale == kScaleDays ? 10 : scale == kScaleWeeks ? 5 : 1;
        shape.line = { { k, lk }, { k + a, lk }, { k + a, lk + 10 }, { k - b, lk + 10 }, { k - b, c }, { g, c } };
        if (scale == kScaleDays)
            shape.arrow = { { g - 5, c - 3 }, { g - 5, c + 3 }, { g - 1, c } };
        else if (scale == kScaleWeeks)
            shape.arrow = { { g - 4, c - 3 }, { g - 4, c + 3 }, { g, c } };
        return shape;
    }
    if (k < g) {
        const int run = scale == kScaleDays ? 10 : scale == kScaleWeeks ? 5 : 1;
        shape.line = { { k, lk }, { k + run, lk }, { k + run, c }, { g, c } };
        shape.arrow = { { g - 4, c - 3 }, { g - 4, c + 3 }, { g, c } };
        return shape;
    }
    return std::nullopt;
}

} // namespace dravik::gantt
