#pragma once

namespace dravik {

// Replaces the global task list by the session project's plan as stored on the server.
class PlanLoader {
public:
    void load();
};

} // namespace dravik
