#pragma once

#include <QStringList>

#include <optional>

namespace dravik {

// The resource windows' dialog of the project's resources, as the plan window asks it which to take
// out of the project. Without one the plan's Delete a resource command stays disabled.
class ResourceChooser {
public:
    virtual ~ResourceChooser() = default;

    // The resources to take out, in the dialog's order; nullopt when the user cancelled.
    virtual std::optional<QStringList> chooseResourcesToDelete() = 0;
};

} // namespace dravik
