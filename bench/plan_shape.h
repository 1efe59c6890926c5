#pragma once

#include <QDate>

#include <array>
#include <string>
#include <vector>

namespace benchseed {

// How a benchmark plan is made.
enum class ShapeKind {
    // Summaries over `childrenPerSummary` tasks each, every task but the summaries owned by one of
    // five members, a chain of predecessors between neighbouring owned tasks, the first task of each
    // summary starting on a day cycling through eleven years.
    Chain,
    // As plans are made: four outline levels (phases of work packages of deliverables of tasks), the
    // tasks of a deliverable in a chain, most links within a branch and some across deliverables,
    // packages and phases (a few reaching far back), phases overlapping over about 1,900 working days
    // whatever the plan's size, eight resources owning tasks and shared between them.
    Outline,
};

// The name a benchmark gives the shape in its output.
const char* shapeName(ShapeKind kind);

// One task of a generated plan; numbers count from 1 in plan order, and a task's predecessors come
// before it. Its dates are where the shape puts it: plan_seed schedules them as the program does.
struct ShapedTask {
    int no = 0;
    int level = 0;
    bool summary = false;
    bool milestone = false;
    std::string name;
    QDate start;
    QDate end;
    int workingDays = 0;
    int status = 0; // index into the task status table
    std::string owner; // empty for a summary
    std::vector<std::string> sharedWith; // resources assigned besides the owner
    std::array<int, 6> predecessors{}; // task numbers, 0 for none, filled from the first slot
};

// The resources of an Outline plan, the owners of a Chain plan.
const std::vector<std::string>& resourcesOf(ShapeKind kind);

// The plan's tasks in order.
std::vector<ShapedTask> shapePlan(ShapeKind kind, int tasks, int childrenPerSummary = 9);

} // namespace benchseed
