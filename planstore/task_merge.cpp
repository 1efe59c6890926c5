/*
 * Merges one task three ways at a save, passing sets of SavedField from step to step. The task and
 * the server's record, loaded into a second task, are each compared with m_baseFields to find what
 * either side changed. take() and rebase() then move that base, so changedInMine() can answer
 * differently after them. merged() works on packed records and relies on the caller's set to tell
 * which fields are this session's.
 */
#include "planstore/task_merge.h"

#include "core/session.h"
#include "planstore/task_record_packer.h"
#include "planstore/plan_loader.h"
#include "planstore/task_fields.h"
#include "planstore/task_records.h"

#include <algorithm>

namespace dravik {

namespace {

bool hasBase(const CTaskRecord& task)
{
    return task.m_baseFields.recordKnown();
}

} // namespace

TaskMerge::TaskMerge(int userRole, const QString& userId)
    : m_userRole(userRole)
    , m_userId(userId)
{
}

SavedFieldSet TaskMerge::placeFields()
{
    return taskFieldsOf(TaskFieldKind::Place);
}

SavedFieldSet TaskMerge::rolledUpFields()
{
    return rolledUpTaskFields();
}

SavedFieldSet TaskMerge::askedFields(const CTaskRecord& task)
{
    SavedFieldSet asked = taskFieldsOf(TaskFieldKind::Value);
    if (task.m_bSummary)
        asked &= ~rolledUpFields();
    // A task with resources costs what they do: its cost follows the merged resources and dates.
    else if (!task.m_assignments.empty())
        asked.reset(indexOf(SavedField::Cost));
    return asked;
}

SavedFieldSet TaskMerge::changedInMine(const CTaskRecord& task)
{
    if (hasBase(task))
        return fieldsDifferingFrom(task, task.m_baseFields);
    // With no base to compare with, every field counts as changed; owner and reviewer, which have
    // calls of their own, are still compared with the text kept for them.
    SavedFieldSet changed;
    changed.set();
    changed[indexOf(SavedField::Owner)] = task.m_strOwner != task.m_baseFields.text(SavedField::Owner);
    changed[indexOf(SavedField::Reviewer)] = task.m_strReviewer != task.m_baseFields.text(SavedField::Reviewer);
    return changed;
}

SavedFieldSet TaskMerge::changedInTheirs(
    const CTaskRecord& task, const TaskListRecord& server, CTaskRecord& theirTask) const
{
    // recordPrint() never returns 0, so 0 can stand for no print. These returns leave theirTask
    // untouched, so an empty result does not mean it was filled.
    if (task.m_nServerPrint == 0 || !hasBase(task) || recordPrint(server, m_userRole) == task.m_nServerPrint)
        return {};
    theirTask = PlanLoader::taskFromRecord(server, m_userRole);
    // Whether it is a summary is the plan's order, as a load finds it; a summary has no owner.
    theirTask.m_bSummary = task.m_bSummary;
    if (theirTask.m_bSummary)
        theirTask.m_strOwner.clear();
    return fieldsDifferingFrom(theirTask, task.m_baseFields);
}

void TaskMerge::take(CTaskRecord& task, const CTaskRecord& theirTask, SavedFieldSet fields)
{
    const SavedFieldSet taken = fields & ~placeFields();
    for (const TaskField& field : taskFields())
        if (taken.test(indexOf(field.field)))
            field.take(task, theirTask);

    // What the task now holds as the server does is its base; a place of its own stays its change.
    SavedFieldValues now;
    SavedFieldValues theirs;
    for (std::size_t i = 0; i < kSavedFieldCount; ++i) {
        if (!fields.test(i))
            continue;
        const auto field = static_cast<SavedField>(i);
        readSavedField(task, field, now);
        readSavedField(theirTask, field, theirs);
        // A place field was not taken above: if it is 3 here and 2 on the server, the old base
        // stays and changedInMine() can still report it.
        if (now.same(field, theirs))
            task.m_baseFields.copyField(field, now);
    }
}

void TaskMerge::rebase(CTaskRecord& task, const CTaskRecord& theirTask, SavedFieldSet fields)
{
    SavedFieldValues theirs;
    for (std::size_t i = 0; i < kSavedFieldCount; ++i) {
        if (!fields.test(i))
            continue;
        const auto field = static_cast<SavedField>(i);
        readSavedField(theirTask, field, theirs);
        // With base 5, own value 7 and server value 6, the base becomes 6 and the 7 still counts
        // as changed; an own 6 no longer would.
        task.m_baseFields.copyField(field, theirs);
    }
}

TaskListRecord TaskMerge::merged(const CTaskRecord& task, SavedFieldSet mine, const TaskListRecord* server) const
{
    TaskListRecord m = TaskRecordPacker::pack(task, PackVariant::Modify, m_userId);
    if (!server)
        return m;
    const TaskListRecord& s = *server;
    // Never the plan's to change.
    m.firstTime = s.firstTime;
    const int slot = reminderSlotOf(m_userRole);
    for (const TaskField& field : taskFields()) {
        // Tracked fields are copied from the server even when mine holds them, as it does for a
        // task without a base.
        if (mine.test(indexOf(field.field)) && field.kind != TaskFieldKind::Tracked)
            continue;
        // The reminder is read from the user type's slot but written to the packed one, so the two
        // slots must not be swapped.
        field.intoRecord(m, field.inRecord(s, slot), kPackedReminderSlot);
    }
    return m;
}

} // namespace dravik
