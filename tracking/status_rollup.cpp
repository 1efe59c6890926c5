/*
 * Recomputes the summary tasks above a changed task. run climbs by repeated FindParentTask calls,
 * averages the weights of the direct children at each step, and sends the server a new status when
 * it differs from the stored one. Both searches rely on list position, row and level, so the list
 * must be in outline order with children after their parent. The server's answer is stored before
 * the next step, so the level above averages the new value.
 */
#include "tracking/status_rollup.h"

#include "core/model/task_list.h"
#include "tracking/task_read_back.h"
#include "tracking/tracking_server.h"

#include <array>

namespace dravik {

namespace rollup {

namespace {

// Weights by status index. "20% Complete" and "25% Complete" weigh 0.15 and 0.2, a step below
// their names, and every status from "Postponed" on counts as done.
constexpr std::array<double, 20> kWeights{ 0, 0.05, 0.1, 0.15, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.75, 0.8, 0.9, 0.95, 0.95,
    0.95, 1.0, 1.0, 1.0, 1.0 };

} // namespace

double completionWeight(int statusIndex)
{
    return statusIndex >= 0 && statusIndex < int(kWeights.size()) ? kWeights[size_t(statusIndex)] : 0.0;
}

// Takes the first range the mean fits, so the order of the tests matters. Children with status 7
// and 0 weigh 0.5 and 0, and their mean of 0.25 gives status 5.
int statusForMeanWeight(double m)
{
    if (m <= 0)
        return 0;
    if (m <= 0.05)
        return 1;
    if (m < 0.1)
        return 2;
    if (m < 0.2)
        return 4;
    if (m < 0.3)
        return 5;
    if (m < 0.4)
        return 6;
    if (m < 0.5)
        return 7;
    if (m < 0.6)
        return 8;
    if (m < 0.7)
        return 9;
    if (m < 0.75)
        return 10;
    if (m < 0.8)
        return 11;
    if (m < 1)
        return 12;
    // Reached when every child weighs 1.0; a single lighter one keeps the mean below 1.
    return 18;
}

// When nothing is found, pos keeps its value.
bool FindParentTask(const CTaskList& list, qsizetype& pos, int row, int level)
{
    for (qsizetype p = pos - 1; p >= 0; --p) {
        const CTaskRecord& task = list.at(p);
        if (task.m_nRow < row && task.m_nLevel == level - 1) {
            pos = p;
            return true;
        }
    }
    return false;
}

double AverageChildCompletion(const CTaskList& list, qsizetype parentPos, int parentRow)
{
    const int level = list.at(parentPos).m_nLevel;
    double sum = 0;
    int count = 0;
    for (qsizetype p = parentPos + 1; p < list.count(); ++p) {
        const CTaskRecord& task = list.at(p);
        // The parent's subtree ends at the first entry of its own level or higher. Deeper entries
        // are passed over: after a parent at level 1, the levels 2, 3, 2, 1 give two children.
        if (task.m_nRow <= parentRow || task.m_nLevel <= level)
            break;
        if (task.m_nLevel == level + 1) {
            sum += completionWeight(task.m_nStatus);
            ++count;
        }
    }
    return count == 0 ? 0.0 : sum / count;
}

} // namespace rollup

SummaryRollUp::SummaryRollUp(CTaskList& list, TrackingServer& server)
    : m_list(list)
    , m_server(server)
{
}

void SummaryRollUp::run(qsizetype changedPos)
{
    if (changedPos < 0 || changedPos >= m_list.count())
        return;
    qsizetype pos = changedPos;
    int row = m_list.at(pos).m_nRow;
    int level = m_list.at(pos).m_nLevel;
    // A successful find moves pos strictly backwards, so the walk ends. The continue statements
    // below still climb on, because row and level already describe the parent.
    while (rollup::FindParentTask(m_list, pos, row, level)) {
        const CTaskRecord& parent = m_list.at(pos);
        row = parent.m_nRow;
        level = parent.m_nLevel;
        const int status = rollup::statusForMeanWeight(rollup::AverageChildCompletion(m_list, pos, row));
        if (status == parent.m_nStatus)
            continue;
        const int reportNo = parent.m_nReportNo;
        // The status is sent counted from 1, while the list counts from 0.
        if (!m_server.modifyReportStatus(reportNo, QString(), short(status + 1), QString::fromLatin1(kRelease)))
            continue;
        // If the read-back fails, the list keeps the old status and the level above averages that
        // one.
        if (const auto record = m_server.recordDetails(reportNo))
            applyReadBack(*m_list.edit(pos), *record, ReadBackAttachments::Keep);
    }
}

} // namespace dravik
