/*
 * Converts a task record into a list row and derives two things from the row: its icon number and
 * its predecessor text. Codes are turned into names during the conversion, so columns and dialogs
 * can work on texts alone. The row is a copy: a later change to the record does not reach it.
 */
#include "tasklist/task_list_item.h"

#include "core/model/status_tables.h"

namespace dravik {

namespace {

// The row's own default when a code lies outside its table.
const QString kDefaultPriority = QStringLiteral("High");
const QString kDefaultReviewStatus = QStringLiteral("Not Reviewed");

} // namespace

CTaskListItem CTaskListItem::fromTask(const CTaskRecord& task)
{
    CTaskListItem item;
    item.m_nReportNo = task.m_nReportNo;
    item.m_strTaskId = QString::number(task.m_nTaskNo);
    item.m_strOwner = task.m_strOwner;
    item.m_tOwnerDate = task.m_tServerDate2;
    item.m_tReviewerDate = task.m_tServerDate3;
    item.m_nMilestone = task.m_bMilestone ? 1 : 0;
    item.m_nLevel = task.m_nLevel;
    item.m_strName = task.m_strName;
    item.m_strCost = task.m_strCost;
    item.m_tPlanStart = task.m_tPlannedStart;
    item.m_tPlanEnd = task.m_tPlannedEnd;
    item.m_strPlanDuration = task.m_strPlannedDays;
    item.m_tActualStart = task.m_tActualStart;
    item.m_tActualEnd = task.m_tActualEnd;
    item.m_strActualDuration = task.m_strActualDuration;
    item.m_bHasAttachments = task.m_bHasAttachments ? 1 : 0;
    item.m_bSummary = task.m_bSummary ? 1 : 0;
    item.m_tReminder = task.m_tReminder;
    // The numbers and names are copied as two separate lists; predecessorList() uses just the
    // numbers.
    item.m_nPredecessors = task.m_preds.taskNo;
    item.m_szPredecessorNames = task.m_preds.name;
    // The code is kept as it came, even outside the table, while the text below then falls back to
    // the name of status 0.
    item.m_nStatusCode = task.m_nStatus;

    const StatusTables& tables = statusTables();
    item.m_strStatus = tables.statusName(0);
    const int status = task.m_nStatus;
    if (status >= 0 && status < StatusTables::kTaskStatusCount) {
        item.m_strStatus = tables.statusName(status);
        // "New Task" keeps the new colour whatever its class letter says.
        if (status > 0) {
            const char letter = tables.taskStatuses()[std::size_t(status)].statusClass;
            // Either case of the letter is accepted and stored as a capital. Any other letter
            // leaves the row's default class.
            if (letter == 'o' || letter == 'O')
                item.m_chClass = 'O';
            else if (letter == 'c' || letter == 'C')
                item.m_chClass = 'C';
        }
    }

    item.m_strPriority = kDefaultPriority;
    // The range is tested before the name table is indexed, so an unknown code keeps the default
    // set above.
    if (task.m_nPriority >= 0 && task.m_nPriority < StatusTables::kPriorityCount)
        item.m_strPriority = QString::fromLatin1(StatusTables::kPriorityNames[std::size_t(task.m_nPriority)]);

    item.m_strReviewStatus = kDefaultReviewStatus;
    if (task.m_nReviewStatus >= 0 && task.m_nReviewStatus < StatusTables::kReviewStatusCount)
        item.m_strReviewStatus
            = QString::fromLatin1(StatusTables::kReviewStatusNames[std::size_t(task.m_nReviewStatus)]);
    return item;
}

// The result runs from 0 to 5: 0 without a reminder, 1 for a reminder whose seconds are zero, 2
// for one with other seconds, and 3 more with attachments. A reminder at 14:00:00 on a task with
// attachments gives 1 + 3 = 4.
int CTaskListItem::imageIndex() const
{
    int image = 0;
    if (m_tReminder.isValid())
        image = m_tReminder.time().second() == 0 ? 1 : 2;
    if (m_bHasAttachments == 1)
        image += 3;
    return image;
}

QString CTaskListItem::predecessorList() const
{
    QString text;
    // Zero and negative numbers are skipped as empty places. Each number brings its own separator,
    // so 3 and 5 build "3 ,5 ,".
    for (int number : m_nPredecessors)
        if (number > 0)
            text += QStringLiteral("%1 ,").arg(number);
    // Removes the last separator, two characters long, leaving "3 ,5". With no predecessors the
    // text is empty and stays so.
    text.chop(2);
    return text;
}

} // namespace dravik
