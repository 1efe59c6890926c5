#pragma once

namespace dravik {

// The project information's Project Phases dialog, as the plan window opens it. Without one the
// plan's Project Phases command stays disabled.
class ProjectPhasesDialog {
public:
    virtual ~ProjectPhasesDialog() = default;

    virtual void open() = 0;
};

} // namespace dravik
