#pragma once

namespace dravik {

// The plan window as other windows reach it: whether one is open, and closing and opening it as the
// workbook import does around its work.
class PlanWindow {
public:
    virtual ~PlanWindow() = default;

    virtual bool isOpen() const = 0;
    // Closes it now, after its own question about unsaved changes; false when the user kept it
    // open, true when there was none.
    virtual bool close() = 0;
    // Opens it (View > Plan Tasks).
    virtual void open() = 0;
};

} // namespace dravik
