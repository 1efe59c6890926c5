#pragma once

#include "core/model/task_record.h"

#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace dravik {

// A task's predecessors by their records' report numbers; 0 is an empty slot.
using PredecessorReports = std::array<int, TaskPredecessors::kSlots>;

// A task's links and resources three ways, as a save meets them: as this session last loaded, took
// or wrote them (base), as it holds them now (mine) and as the server holds them now (theirs). What
// this session added, removed or changed since the base goes onto theirs, so that what another
// session did to the same task's links and resources stays.
class RelationMerge {
public:
    // Theirs without the predecessors this session removed, then the ones it added, as many as the
    // slots hold; dropped, when given, gets the ones that did not fit. Both sides adding or removing
    // one link is no conflict. The result stands in plan order (the server keeps a task's links in
    // the order its tasks stand in the plan): by planPosition (a record's place in the plan, -1 for
    // one the plan does not hold, which keeps its place after the link it followed), or without it
    // in mine's order, which is the plan's, a link only theirs holds after the link it followed there.
    using PlanPosition = std::function<qsizetype(int reportNo)>;
    static PredecessorReports predecessors(const PredecessorReports& base, const PredecessorReports& mine,
        const PredecessorReports& theirs, std::vector<int>* dropped = nullptr, const PlanPosition& planPosition = {});

    // The resources, by resource id, that both sides changed since the base, each to another choice
    // (a removal counts as a change). Amounts alone are not a choice: they follow the task's dates and
    // the rates, and a save prices them again where both sides moved them.
    static QStringList assignmentConflicts(const std::vector<TaskResourceAssignment>& base,
        const std::vector<TaskResourceAssignment>& mine, const std::vector<TaskResourceAssignment>& theirs);
    // Theirs with this session's additions, removals and changes; where both changed a resource,
    // mine when mineWins, else theirs. Owner flags are left as the lists give them.
    static std::vector<TaskResourceAssignment> assignments(const std::vector<TaskResourceAssignment>& base,
        const std::vector<TaskResourceAssignment>& mine, const std::vector<TaskResourceAssignment>& theirs,
        bool mineWins);

    // Two assignments alike as the assignment text keeps them (amount to three decimals); the
    // owner flag, which follows the task's owner, is not compared.
    static bool alike(const TaskResourceAssignment& a, const TaskResourceAssignment& b);
    static bool alike(const std::vector<TaskResourceAssignment>& a, const std::vector<TaskResourceAssignment>& b);
    // The same resources at the same units, whatever their amounts.
    static bool sameChoice(const TaskResourceAssignment& a, const TaskResourceAssignment& b);
    static bool sameChoices(const std::vector<TaskResourceAssignment>& a, const std::vector<TaskResourceAssignment>& b);
    // How the question shows one resource of a task: "resource R 2 units 30.000", or "no resource R".
    static QString describe(const std::vector<TaskResourceAssignment>& list, const QString& resourceId);
};

} // namespace dravik
