#pragma once

#include <filesystem>
#include <string>

namespace benchseed {

// The shape of a benchmark plan: summaries over `childrenPerSummary` tasks each, every task but the
// summaries owned by one of five members, a chain of predecessors between neighbouring owned tasks,
// and the owners' assignments.
struct PlanShape {
    std::string projectId;
    std::string creator; // the user id the records name as their last saver
    int tasks = 0;
    int childrenPerSummary = 9;
};

// Writes a project holding that plan straight into a stand-in database (created when missing) before
// the stand-in starts: one transaction instead of two server exchanges per task, so a plan of a
// hundred thousand tasks takes seconds, not hours. The records look as the editor would have saved them.
void writePlan(const std::filesystem::path& database, const PlanShape& shape);

// The owner of task `taskNo` in such a plan; empty for a summary.
std::string ownerOf(const PlanShape& shape, int taskNo);

} // namespace benchseed
