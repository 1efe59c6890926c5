#include "planstore/task_merge.h"

#include "core/session.h"
#include "core/model/status_tables.h"
#include "planstore/task_record_packer.h"
#include "planstore/plan_loader.h"
#include "planstore/task_records.h"

#include <QLocale>

#include <algorithm>

namespace dravik {

namespace {

// The slot of the packed record's reminder times that carries the task's reminder.
constexpr std::size_t kPackedReminderSlot = 4;

SavedFieldSet setOf(std::initializer_list<SavedField> fields)
{
    SavedFieldSet set;
    for (SavedField f : fields)
        set.set(indexOf(f));
    return set;
}

bool hasBase(const CTaskRecord& task)
{
    return task.m_loadedFields.anyKnown();
}

QString dateText(const QString& what, const QDateTime& date, const QString& format)
{
    if (!date.isValid())
        return QStringLiteral("no %1").arg(what);
    return QStringLiteral("%1 %2").arg(what, QLocale::c().toString(date, format));
}

} // namespace

int CTaskMerge::reminderSlotOf(int userRole)
{
    switch (userRole) {
    case Session::kProjectManager:
        return 4;
    case Session::kProjectLeader:
        return 3;
    case 3:
        return 1;
    default:
        return -1;
    }
}

CTaskMerge::CTaskMerge(int userRole, const QString& userId)
    : m_userRole(userRole)
    , m_userId(userId)
{
}

SavedFieldSet CTaskMerge::placeFields()
{
    return setOf({ SavedField::TaskNumber, SavedField::Summary, SavedField::Level });
}

SavedFieldSet CTaskMerge::rolledUpFields()
{
    return setOf({ SavedField::Cost, SavedField::PlannedDays, SavedField::PlannedStart, SavedField::PlannedEnd });
}

SavedFieldSet CTaskMerge::askedFields(const CTaskRecord& task)
{
    // The flag byte is no value a user sets.
    SavedFieldSet asked = ~placeFields() & ~setOf({ SavedField::Flag });
    if (task.m_bSummary)
        asked &= ~rolledUpFields();
    // A task with resources costs what they do: its cost follows the merged resources and dates.
    else if (!task.m_assignments.empty())
        asked.reset(indexOf(SavedField::Cost));
    return asked;
}

SavedFieldSet CTaskMerge::changedHere(const CTaskRecord& task)
{
    if (hasBase(task))
        return fieldsDifferingFrom(task, task.m_loadedFields);
    SavedFieldSet changed;
    changed.set();
    changed[indexOf(SavedField::Owner)] = task.m_strOwner != task.m_strLoadedOwner;
    changed[indexOf(SavedField::Reviewer)] = task.m_strReviewer != task.m_strLoadedReviewer;
    return changed;
}

SavedFieldSet CTaskMerge::changedThere(
    const CTaskRecord& task, const TaskListRecord& server, CTaskRecord& serverTask) const
{
    if (task.m_nServerPrint == 0 || !hasBase(task) || recordPrint(server) == task.m_nServerPrint)
        return {};
    serverTask = PlanLoader::taskFromRecord(server, m_userRole);
    // Whether it is a summary is the plan's order, as a load finds it; a summary has no owner.
    serverTask.m_bSummary = task.m_bSummary;
    if (serverTask.m_bSummary)
        serverTask.m_strOwner.clear();
    return fieldsDifferingFrom(serverTask, task.m_loadedFields);
}

void CTaskMerge::take(CTaskRecord& task, const CTaskRecord& serverTask, SavedFieldSet fields)
{
    const SavedFieldSet taken = fields & ~placeFields();
    const auto has = [&taken](SavedField f) { return taken.test(indexOf(f)); };
    if (has(SavedField::Name))
        task.m_strName = serverTask.m_strName;
    if (has(SavedField::Cost))
        task.m_strCost = serverTask.m_strCost;
    if (has(SavedField::Milestone))
        task.m_bMilestone = serverTask.m_bMilestone;
    if (has(SavedField::Priority))
        task.m_nPriority = serverTask.m_nPriority;
    if (has(SavedField::Flag))
        task.m_bServerFlag = serverTask.m_bServerFlag;
    if (has(SavedField::PlannedDays))
        task.m_strPlannedDays = task.m_strLoadedDays = serverTask.m_strPlannedDays;
    if (has(SavedField::PlannedStart)) {
        task.m_tPlannedStart = serverTask.m_tPlannedStart;
        task.m_tLoadedStart = serverTask.m_tLoadedStart;
    }
    if (has(SavedField::PlannedEnd)) {
        task.m_tPlannedEnd = serverTask.m_tPlannedEnd;
        task.m_tLoadedEnd = serverTask.m_tLoadedEnd;
    }
    if (has(SavedField::Owner)) {
        task.m_strOwner = serverTask.m_strOwner;
        task.m_strLoadedOwner = serverTask.m_strLoadedOwner;
        // The owner flag of the task's resources follows the owner, as a load sets it.
        bool ownerAssigned = false;
        for (TaskResourceAssignment& a : task.m_assignments) {
            a.m_bOwner = a.m_strResourceId == task.m_strOwner;
            ownerAssigned = ownerAssigned || a.m_bOwner;
        }
        if (!task.m_strOwner.isEmpty() && !ownerAssigned)
            task.m_assignments.insert(
                task.m_assignments.begin(), TaskResourceAssignment{ task.m_strOwner, 1, 0.0, true });
    }
    if (has(SavedField::Reviewer))
        task.m_strReviewer = task.m_strLoadedReviewer = serverTask.m_strReviewer;
    if (has(SavedField::ActualDays))
        task.m_strActualDuration = serverTask.m_strActualDuration;
    if (has(SavedField::ActualStart))
        task.m_tActualStart = serverTask.m_tActualStart;
    if (has(SavedField::ActualEnd))
        task.m_tActualEnd = serverTask.m_tActualEnd;
    if (has(SavedField::Reminder))
        task.m_tReminder = serverTask.m_tReminder;

    // What the task now holds as the server does is as loaded; a place of its own stays its change.
    SavedFieldValues now;
    SavedFieldValues theirs;
    for (std::size_t i = 0; i < kSavedFieldCount; ++i) {
        if (!fields.test(i))
            continue;
        const auto field = static_cast<SavedField>(i);
        readSavedField(task, field, now);
        readSavedField(serverTask, field, theirs);
        if (now.same(field, theirs))
            task.m_loadedFields.copyField(field, now);
    }
}

void CTaskMerge::rebase(CTaskRecord& task, const CTaskRecord& serverTask, SavedFieldSet fields)
{
    SavedFieldValues theirs;
    for (std::size_t i = 0; i < kSavedFieldCount; ++i) {
        if (!fields.test(i))
            continue;
        const auto field = static_cast<SavedField>(i);
        readSavedField(serverTask, field, theirs);
        task.m_loadedFields.copyField(field, theirs);
    }
}

TaskListRecord CTaskMerge::merged(
    const CTaskRecord& task, SavedFieldSet changedHere, const TaskListRecord* server) const
{
    TaskListRecord m = CTaskRecordPacker::pack(task, PackVariant::Modify, m_userId);
    if (!server)
        return m;
    const TaskListRecord& s = *server;
    const auto kept = [&changedHere](SavedField f) { return !changedHere.test(indexOf(f)); };
    // Never the plan's to change.
    m.firstTime = s.firstTime;
    if (kept(SavedField::TaskNumber))
        m.taskNumber = s.taskNumber;
    if (kept(SavedField::Summary))
        m.summary = s.summary;
    if (kept(SavedField::Level))
        m.outlineLevel = s.outlineLevel;
    if (kept(SavedField::Name))
        m.name = s.name;
    if (kept(SavedField::Cost))
        m.cost = s.cost;
    if (kept(SavedField::Milestone))
        m.milestone = s.milestone;
    if (kept(SavedField::Priority))
        m.priority = s.priority;
    if (kept(SavedField::Flag))
        m.flags = s.flags;
    if (kept(SavedField::PlannedDays))
        m.plannedDuration = s.plannedDuration;
    if (kept(SavedField::PlannedStart))
        m.plannedStart = s.plannedStart;
    if (kept(SavedField::PlannedEnd))
        m.plannedEnd = s.plannedEnd;
    if (kept(SavedField::Owner))
        m.owner = s.owner;
    if (kept(SavedField::Reviewer))
        m.reviewer = s.reviewer;
    if (kept(SavedField::ActualDays))
        m.actualDuration = s.actualDuration;
    if (kept(SavedField::ActualStart))
        m.actualStart = s.actualStart;
    if (kept(SavedField::ActualEnd))
        m.actualEnd = s.actualEnd;
    if (const int slot = reminderSlotOf(m_userRole); slot >= 0 && kept(SavedField::Reminder))
        m.reminderTimes[kPackedReminderSlot] = s.reminderTimes[static_cast<std::size_t>(slot)];
    return m;
}

QString CTaskMerge::describe(const CTaskRecord& task, SavedField field)
{
    const QString day = QStringLiteral("dd MMM yyyy");
    const QString minute = QStringLiteral("dd MMM yyyy hh:mm");
    switch (field) {
    case SavedField::Name:
        return QStringLiteral("\"%1\"").arg(task.m_strName);
    case SavedField::Cost:
        return QStringLiteral("cost %1").arg(task.m_strCost);
    case SavedField::Milestone:
        return task.m_bMilestone ? QStringLiteral("a milestone") : QStringLiteral("not a milestone");
    case SavedField::Priority:
        return QStringLiteral("priority %1").arg(statusTables().priorityName(task.m_nPriority));
    case SavedField::PlannedDays:
        return QStringLiteral("duration %1").arg(task.m_strPlannedDays);
    case SavedField::PlannedStart:
        return dateText(QStringLiteral("start"), task.m_tPlannedStart, day);
    case SavedField::PlannedEnd:
        return dateText(QStringLiteral("end"), task.m_tPlannedEnd, day);
    case SavedField::Owner:
        return task.m_strOwner.isEmpty() ? QStringLiteral("no owner") : QStringLiteral("owner %1").arg(task.m_strOwner);
    case SavedField::Reviewer:
        return task.m_strReviewer.isEmpty() ? QStringLiteral("no reviewer")
                                            : QStringLiteral("reviewer %1").arg(task.m_strReviewer);
    case SavedField::ActualDays:
        return QStringLiteral("actual duration %1").arg(task.m_strActualDuration);
    case SavedField::ActualStart:
        return dateText(QStringLiteral("actual start"), task.m_tActualStart, day);
    case SavedField::ActualEnd:
        return dateText(QStringLiteral("actual end"), task.m_tActualEnd, day);
    case SavedField::Reminder:
        return dateText(QStringLiteral("reminder"), task.m_tReminder, minute);
    case SavedField::TaskNumber:
    case SavedField::Summary:
    case SavedField::Level:
    case SavedField::Flag:
        break;
    }
    return QString();
}

} // namespace dravik
