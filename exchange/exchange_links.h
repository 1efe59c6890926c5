#pragma once

#include <functional>

namespace dravik {

// What the data-exchange commands reach in other window folders: the program fills it in when it
// registers them. Without the closing the import runs beside whatever is open; without the opening
// the plan window stays closed after it.
struct ExchangeLinks {
    // Closes the plan window now, after its own question about unsaved changes; false when the user
    // kept it open. True when there was none.
    std::function<bool()> closePlanWindow;
    // Opens the plan window (View > Plan Tasks).
    std::function<void()> openPlanWindow;
};

} // namespace dravik
