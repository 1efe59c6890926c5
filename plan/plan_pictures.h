#pragma once

#include <QPixmap>

namespace dravik {

// The small pictures of the plan grid and its task sheet, drawn once by the program: the collapsed
// and expanded marks of a summary task, the milestone mark, and the task owner's mark with the
// larger one of its legend.
class PlanPictures {
public:
    static const QPixmap& collapsed();
    static const QPixmap& expanded();
    static const QPixmap& milestone();
    static const QPixmap& owner();
    static const QPixmap& ownerLegend();
};

} // namespace dravik
