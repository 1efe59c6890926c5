#include "planstore/task_record_packer.h"

#include "core/model/task_list.h"
#include "core/model/task_storable_times.h"
#include "planstore/record_fit.h"
#include "planstore/task_fields.h"

#include <optional>

namespace dravik {

namespace {

// The width of the saver's id.
constexpr int kIdWidth = 15;

} // namespace

QString TaskRecordPacker::fitField(const QString& text, int width)
{
    return RecordFit::text(text, width);
}

qint32 TaskRecordPacker::recordTime(const QDateTime& time)
{
    return RecordFit::time(time);
}

QString TaskRecordPacker::refusal(const CTaskList& tasks)
{
    for (const CTaskRecord& task : tasks)
        if (const std::optional<QDateTime> time = TaskStorableTimes::firstUnstorable(task))
            return TaskStorableTimes::refusal(task, *time);
    return QString();
}

TaskListRecord TaskRecordPacker::pack(const CTaskRecord& task, PackVariant variant, const QString& userId)
{
    // Only a new record carries its creation time; reading the clock costs a time-zone look-up.
    return pack(task, variant, userId, variant == PackVariant::New ? QDateTime::currentDateTime() : QDateTime());
}

TaskListRecord TaskRecordPacker::pack(
    const CTaskRecord& task, PackVariant variant, const QString& userId, const QDateTime& now)
{
    TaskListRecord r;
    r.reportNo = task.m_nReportNo;
    // The server's own bytes: the record's last saver, its first date, the task's statuses.
    r.savedBy = fitField(userId, kIdWidth);
    r.creationTime = 0;
    r.firstTime = recordTime(task.m_tServerDate1);
    r.status = static_cast<char>('1' + task.m_nStatus);
    r.reviewStatus = static_cast<char>('1' + task.m_nReviewStatus);
    for (const TaskField& field : taskFields())
        field.pack(r, task);

    switch (variant) {
    case PackVariant::Modify:
        break;
    case PackVariant::New:
        r.reportNo = 1;
        r.flags = task.m_bServerFlag ? '1' : '3';
        r.creationTime = recordTime(now);
        r.attachments = 'n';
        break;
    case PackVariant::Submit:
        // The single creation sends these three bytes as numbers, not digits.
        r.milestone = task.m_bMilestone ? 1 : 2;
        r.flags = task.m_bServerFlag ? 1 : 2;
        r.outlineLevel = static_cast<char>(r.outlineLevel - '1' + 1);
        break;
    }
    return r;
}

} // namespace dravik
