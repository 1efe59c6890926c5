#include "tracking/task_read_back.h"

#include "core/model/status_tables.h"
#include "core/text/wire_time.h"

namespace dravik {

namespace {

QDateTime timeOf(std::int32_t seconds)
{
    return seconds == 0 ? QDateTime() : QDateTime::fromSecsSinceEpoch(seconds);
}

} // namespace

int statusIndexOfCode(char code)
{
    const int index = static_cast<unsigned char>(code) - '1';
    return index >= 0 && index < StatusTables::kTaskStatusCount ? index : -1;
}

void applyReadBack(CTaskRecord& task, const TaskListRecord& record, ReadBackAttachments attachments)
{
    task.m_tActualStart = WireTime::instantOf(record.actualStart);
    task.m_tActualEnd = WireTime::instantOf(record.actualEnd);
    task.m_tServerDate2 = timeOf(record.secondTime);
    // The server holds this owner now; the plan must not take it for a change of its own. A summary
    // has no owner in the plan, whatever its record kept from before it had children: it is left
    // as a reload leaves it.
    task.m_strOwner = task.m_bSummary ? QString() : record.owner;
    task.m_baseFields.setBaseWithoutRecord(SavedField::Owner, record.owner);
    if (attachments == ReadBackAttachments::Take)
        task.m_bHasAttachments = record.attachments == 'y';
    if (const int status = statusIndexOfCode(record.status); status >= 0)
        task.m_nStatus = status;
}

} // namespace dravik
