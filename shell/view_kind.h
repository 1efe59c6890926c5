#pragma once

namespace dravik {

// The kinds of MDI window the program opens. The main frame sets the kind just before it opens a
// window so that the new child frame knows which toolbar is its own; 0 while nothing is opened.
enum ViewKind : int {
    kViewNone = 0,
    kViewPlan = 1,
    kViewTaskReport = 2,
    kViewGantt = 3, // also the status-change window, which shares the number
    kViewUsage = 4,
    kViewGraphs = 6,
    kViewResourceList = 7,
    kViewTaskList = 8,
    kViewCostGraphs = 9,
};

} // namespace dravik
