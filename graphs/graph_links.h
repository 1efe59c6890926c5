#pragma once

#include <functional>

namespace dravik {

// What the project graphs window reaches in other window folders: the program fills it in when it
// registers the graph templates. Without it the window takes no plan window to be open.
struct GraphLinks {
    // Whether a plan window is open; while one is, activating the graphs keeps the chart as it is.
    std::function<bool()> isPlanWindowOpen;
};

} // namespace dravik
