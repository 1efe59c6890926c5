#pragma once

#include "tasklist/task_list_item.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace dravik {

// The fifteen kinds of column the task list can show, in display order. A column's kind is its
// position in this table; the sort and the widths file go by it.
namespace tlcol {
enum Kind : int {
    TaskId,
    TaskName,
    Predecessors,
    PlanStart,
    PlanEnd,
    PlanDuration,
    Owner,
    ReportStatus,
    Cost,
    Priority,
    ActualStart,
    ActualEnd,
    ActualDuration,
    Reviewer,
    ReviewStatus,
    Count
};
} // namespace tlcol

// The task list's fourteen view options (which optional columns it shows), indexed as the main
// frame keeps them.
using TaskListViewOptions = std::array<bool, 14>;

struct TaskListColumn {
    const char* header;
    int option; // the view option that shows it; -1: always shown
    int initialWidth;
    int hiddenWidth; // what the widths file keeps for it while it is hidden
};

class TaskListColumns {
public:
    static const std::array<TaskListColumn, tlcol::Count> kColumns;

    // The kinds shown under these options, in display order.
    static QList<int> shownKinds(const TaskListViewOptions& options);
    // The kind of a header text; TaskId for a text that is no header.
    static int kindOfHeader(const QString& header);
    static QString header(int kind);

    // A cell's text.
    static QString cellText(const CTaskListItem& item, int kind);

    // Compares two rows by a column kind: negative, zero or positive, ascending (the rows swapped
    // when descending). Numbers by their leading integer, names without regard to case, dates by
    // time, costs by their whole units; the predecessors column never orders.
    static int CompareRows(const CTaskListItem& a, const CTaskListItem& b, int kind, bool descending = false);
    // The number a row orders by in a numeric kind (ids, durations, costs, dates); nullopt for a
    // kind that orders by text or not at all.
    static std::optional<long long> numericKey(const CTaskListItem& item, int kind);
};

} // namespace dravik
