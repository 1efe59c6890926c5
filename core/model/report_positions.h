#pragma once

#include "core/model/first_position_index.h"
#include "core/model/task_list.h"

#include <QtGlobal>

namespace dravik {

// Where each task the server holds a record of stands in the plan, by the record's report number: the
// first position holding it. A task this plan made holds no record yet (its number is 0 or below), so
// it has no entry. Taken at one moment: a change to the plan after it leaves it behind.
class ReportPositions {
public:
    explicit ReportPositions(const CTaskList& list);

    // -1 when no task of the plan holds the record.
    qsizetype find(int reportNo) const { return reportNo > 0 ? m_index.find(reportNo) : -1; }
    bool contains(int reportNo) const { return find(reportNo) >= 0; }

private:
    FirstPositionIndex m_index;
};

} // namespace dravik
