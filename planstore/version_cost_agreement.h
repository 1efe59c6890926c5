#pragma once

#include "core/text/resource_text.h"

#include <QList>
#include <QtGlobal>

#include <vector>

namespace dravik {

class CTaskList;
class CWorkCalendar;

// Opening a version makes the server bring back the version's task records, but not the assignment
// record, which stays as it was before: a task whose duration changed since the version was saved
// comes back with its old cost and today's amounts. Once the opened plan is read, each task with
// assignments whose cost is not the sum of their amounts is priced again from the project's rates on the
// version's dates, and the summaries take their children's costs; the caller saves the plan so that the
// server's costs and assignments agree again.
class VersionCostAgreement {
public:
    // The positions priced again, empty when every cost adds up its amounts.
    static std::vector<qsizetype> mend(
        CTaskList& tasks, const CWorkCalendar& calendar, const QList<ResourceRateRecord>& rates);
};

} // namespace dravik
