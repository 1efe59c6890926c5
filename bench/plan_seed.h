#pragma once

#include "bench/plan_shape.h"

#include <QList>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

namespace dravik {
class CTaskList;
struct ResourceRateRecord;
} // namespace dravik

namespace benchseed {

// A benchmark plan: its project, its size and how it is made (plan_shape.h).
struct PlanShape {
    std::string projectId;
    std::string creator; // the user id the records name as their last saver
    int tasks = 0;
    int childrenPerSummary = 9; // of a Chain plan
    ShapeKind kind = ShapeKind::Chain;
};

// The calendar every benchmark plan is kept on, as its calendar record holds it: Saturdays and Sundays
// off every week, and four holidays every year.
QString calendarText();

// The plan's tasks as the program schedules them on that calendar: each task's end worked out from its
// start and duration, every task with predecessors starting on the next working day after the latest
// of them, every summary spanning its children and adding up their costs, and each task's cost what
// its resources' rates give (an Outline plan's) or what its assignments add up to.
void schedulePlan(const std::vector<ShapedTask>& plan, ShapeKind kind, dravik::CTaskList& tasks);

// The rates of the plan's resources, as the plan window reads them from the resource list.
QList<dravik::ResourceRateRecord> ratesOf(ShapeKind kind);

// Writes a project holding that plan straight into a stand-in database (created when missing) before
// the stand-in starts: one transaction instead of two server exchanges per task, so a plan of a
// hundred thousand tasks takes seconds, not hours. The records look as the editor would have saved them.
void writePlan(const std::filesystem::path& database, const PlanShape& shape);

} // namespace benchseed
