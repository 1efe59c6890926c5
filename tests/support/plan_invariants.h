#pragma once

#include "core/server/server_records.h"
#include "core/text/assignment_text.h"
#include "core/text/resource_text.h"

#include <QList>

#include <string>
#include <vector>

namespace testsupport {

// What a server holds of a plan, as the checks below read it: its live task records, its links, the
// entries of its assignment record and its resources.
struct StoredPlan {
    QList<dravik::TaskListRecord> records;
    QList<dravik::PredecessorRecord> links;
    QList<dravik::AssignmentEntry> assignments;
    QList<dravik::ResourceRateRecord> resources;
};

// What the plan on the server must be whoever saved it last, read through the session's own server
// calls (its records, its links, records 100002 and 100003) without the plan loader, which is what
// these checks judge: every successor starts after each predecessor ends, a link names two tasks of
// the plan that are no summaries and not the same one, every summary spans its children and its cost
// adds up theirs, every assignment names a task of the plan and a resource the project holds, and a
// task's cost is the sum of its assignments' amounts. One line per fault; none when the plan holds
// together.
std::vector<std::string> planInvariantFaults();
// The same checks of a plan held elsewhere (a server kept in memory).
std::vector<std::string> planInvariantFaults(const StoredPlan& plan);

} // namespace testsupport
