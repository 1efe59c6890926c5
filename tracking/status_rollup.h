#pragma once

#include <QtGlobal>

namespace dravik {

class CTaskList;
class TrackingServer;

// Summary tasks take their status from their direct children: each child's status stands for a
// completion weight, and the mean weight maps back to a status.
namespace rollup {

// The completion weight of a status index, 0 to 1; 0 outside 0 to 19.
double completionWeight(int statusIndex);
// The status index a summary task gets for the mean weight of its direct children.
int statusForMeanWeight(double mean);

// Walks back from the entry before pos to the first task above row with level - 1; true and pos
// moved there when one is found.
bool FindParentTask(const CTaskList& list, qsizetype& pos, int row, int level);
// The mean weight of the direct children that follow the parent at pos; 0 without any.
double AverageChildCompletion(const CTaskList& list, qsizetype parentPos, int parentRow);

} // namespace rollup

// Walks up from a changed task to the top of the outline, one level at a time, so that each level
// sees the freshly computed status of the level below; a summary task whose status changes is told
// to the server and read back. A failure at one level does not stop the walk.
class SummaryRollUp {
public:
    static constexpr const char* kRelease = "Summary";

    SummaryRollUp(CTaskList& list, TrackingServer& server);
    void run(qsizetype changedPos);

private:
    CTaskList& m_list;
    TrackingServer& m_server;
};

} // namespace dravik
