#pragma once

#include "core/server/server_records.h"
#include "core/text/assignment_text.h"
#include "core/text/resource_text.h"

#include <QDate>
#include <QList>

#include <string>
#include <vector>

namespace dravik {
class CTaskList;
class CWorkCalendar;
} // namespace dravik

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

// Every task of the plan whose cost is not what the cost update (Edit > Update Project Cost) gives it on
// the calendar and rates, and every summary whose cost is not its children's sum, one line each.
std::vector<std::string> costRuleFaults(const dravik::CTaskList& tasks, const dravik::CWorkCalendar& calendar,
    const QList<dravik::ResourceRateRecord>& rates);

// The plan the server holds now, read as planInvariantFaults() reads it; empty records when it can't be.
StoredPlan storedPlan();
// The stored tasks a change between two reads of the plan touched nowhere, which the save must not have
// written: a task that is no summary in either, with the same days and resources in both, none of whose
// resources was on a day of a task that came, went, moved or was staffed otherwise (nor on a day of
// alsoTouched, days whose working status changed). One line for each such task whose stored cost changed,
// or whose record was written though the command gave it no other name, level, number (its place, which
// a removal above it moves) or saver.
std::vector<std::string> untouchedRewrites(
    const StoredPlan& before, const StoredPlan& after, const QList<QDate>& alsoTouched = {});

} // namespace testsupport
