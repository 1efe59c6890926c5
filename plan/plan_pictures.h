#pragma once

#include <QPixmap>

namespace dravik {

// The small pictures of the plan grid, drawn once by the program: the collapsed and expanded marks
// of a summary task and the milestone mark.
class PlanPictures {
public:
    static const QPixmap& collapsed();
    static const QPixmap& expanded();
    static const QPixmap& milestone();
};

} // namespace dravik
