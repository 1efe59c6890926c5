#pragma once

#include <QtGlobal>

#include <vector>

namespace dravik {

class CTaskList;

// Opening a version makes the server bring back the version's task records, but not the assignment
// record, which stays as it was before: a task whose duration changed since the version was saved
// comes back with its old cost and today's amounts. The version's costs are what it was saved with,
// worked out on the calendar and rates of its day, and the plan shows them until the user changes
// something: each task with assignments whose cost is not the sum of their amounts has its amounts
// made to add up to its cost (in the shares its amounts held, or evenly when they held none), and no
// cost is priced again. The caller saves the plan so that the server's costs and assignments agree.
class VersionCostAgreement {
public:
    // The positions whose amounts were mended, empty when every cost adds up its amounts. Neither
    // today's calendar nor today's rates take part: the version's costs stand whatever they would make
    // of them.
    static std::vector<qsizetype> mend(CTaskList& tasks);

private:
    static void amountsToCost(CTaskList& tasks, qsizetype pos);
};

} // namespace dravik
