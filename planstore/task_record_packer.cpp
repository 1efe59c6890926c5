#include "planstore/task_record_packer.h"

#include "core/model/task_list.h"
#include "core/model/task_storable_times.h"
#include "core/text/wire_time.h"

#include <QHash>

#include <optional>

namespace dravik {

namespace {

// Field widths of the task record.
constexpr int kNumberWidth = 15;
constexpr int kIdWidth = 15;
constexpr int kCostWidth = 20;
constexpr int kNameWidth = 90;
constexpr int kSummaryWidth = 10;
constexpr int kDurationWidth = 20;

// The slot of the reminder times that the plan writes the task's reminder into.
constexpr int kPlanReminderSlot = 4;

// Outline levels the record's level byte can carry; any other level is written as the top level.
constexpr int kHighestLevelCode = 19;

int levelCode(int level)
{
    return level >= 0 && level <= kHighestLevelCode ? level : 0;
}

} // namespace

QString CTaskRecordPacker::fitField(const QString& text, int width)
{
    const int room = width - 1;
    if (room <= 0)
        return QString();
    if (text.size() <= room)
        return text;
    QString cut = text.left(room);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

qint32 CTaskRecordPacker::recordTime(const QDateTime& time)
{
    if (!time.isValid())
        return 0;
    if (time.timeSpec() != Qt::LocalTime)
        return WireTime::seconds(time).value_or(0);
    // A local time's seconds go through the C library's time-zone rules, which re-read the zone on
    // every call; a plan holds few distinct times (mostly midnights), so a save of ten thousand tasks
    // asks once per time instead of six times per task. Same wall-clock time, same answer.
    static thread_local QHash<qint64, qint32> known;
    const qint64 key = time.date().toJulianDay() * 86400000LL + time.time().msecsSinceStartOfDay();
    if (const auto it = known.constFind(key); it != known.cend())
        return *it;
    if (known.size() >= 65536)
        known.clear();
    const qint32 seconds = WireTime::seconds(time).value_or(0);
    known.insert(key, seconds);
    return seconds;
}

QString CTaskRecordPacker::refusal(const CTaskList& tasks)
{
    for (const CTaskRecord& task : tasks)
        if (const std::optional<QDateTime> time = TaskStorableTimes::firstUnstorable(task))
            return TaskStorableTimes::refusal(task, *time);
    return QString();
}

TaskListRecord CTaskRecordPacker::pack(const CTaskRecord& task, PackVariant variant, const QString& userId)
{
    // Only a new record carries its creation time; reading the clock costs a time-zone look-up.
    return pack(task, variant, userId, variant == PackVariant::New ? QDateTime::currentDateTime() : QDateTime());
}

TaskListRecord CTaskRecordPacker::pack(
    const CTaskRecord& task, PackVariant variant, const QString& userId, const QDateTime& now)
{
    TaskListRecord r;
    r.reportNo = task.m_nReportNo;
    r.taskNumber = fitField(QString::number(task.m_nTaskNo), kNumberWidth);
    r.savedBy = fitField(userId, kIdWidth);
    r.creationTime = 0;
    r.firstTime = recordTime(task.m_tServerDate1);
    r.owner = fitField(task.m_strOwner, kIdWidth);
    r.reviewer = fitField(task.m_strReviewer, kIdWidth);
    r.cost = fitField(task.m_strCost, kCostWidth);
    r.milestone = task.m_bMilestone ? '1' : '2';
    r.priority = static_cast<char>('1' + task.m_nPriority);
    r.status = static_cast<char>('1' + task.m_nStatus);
    r.outlineLevel = static_cast<char>('1' + levelCode(task.m_nLevel));
    r.reviewStatus = static_cast<char>('1' + task.m_nReviewStatus);
    r.flags = task.m_bServerFlag ? '1' : '2';
    r.name = fitField(task.m_strName, kNameWidth);
    r.summary = task.m_bSummary ? QStringLiteral("summary") : QString();
    r.summary = fitField(r.summary, kSummaryWidth);
    r.reminderTimes[kPlanReminderSlot] = recordTime(task.m_tReminder);
    r.actualDuration = fitField(task.m_strActualDuration, kDurationWidth);
    r.plannedDuration
        = fitField(QLatin1Char('D') + (task.m_strPlannedDays.isEmpty() ? QStringLiteral("0") : task.m_strPlannedDays),
            kDurationWidth);
    r.actualStart = recordTime(task.m_tActualStart);
    r.actualEnd = recordTime(task.m_tActualEnd);
    r.plannedStart = recordTime(task.m_tPlannedStart);
    r.plannedEnd = recordTime(task.m_tPlannedEnd);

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
        r.outlineLevel = static_cast<char>(levelCode(task.m_nLevel) + 1);
        break;
    }
    return r;
}

} // namespace dravik
