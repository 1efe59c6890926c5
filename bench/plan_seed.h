#pragma once

#include "bench/plan_shape.h"

#include <filesystem>
#include <string>

namespace benchseed {

// A benchmark plan: its project, its size and how it is made (plan_shape.h).
struct PlanShape {
    std::string projectId;
    std::string creator; // the user id the records name as their last saver
    int tasks = 0;
    int childrenPerSummary = 9; // of a Chain plan
    ShapeKind kind = ShapeKind::Chain;
};

// Writes a project holding that plan straight into a stand-in database (created when missing) before
// the stand-in starts: one transaction instead of two server exchanges per task, so a plan of a
// hundred thousand tasks takes seconds, not hours. The records look as the editor would have saved them.
void writePlan(const std::filesystem::path& database, const PlanShape& shape);

} // namespace benchseed
