/*
 * Reading, comparing and rebasing a task go through the field table's save functions, so both
 * sides of a comparison have the same form; setBaseAsWritten instead sets four base entries
 * directly.
 */
#include "planstore/task_saved_fields.h"

#include "core/model/task_record.h"
#include "planstore/task_fields.h"

namespace dravik {

void readSavedField(const CTaskRecord& task, SavedField field, SavedFieldValues& into)
{
    taskField(field).save(task, into);
}

SavedFieldValues baseValuesOf(const CTaskRecord& task)
{
    SavedFieldValues values;
    for (const TaskField& field : taskFields())
        field.save(task, values);
    return values;
}

SavedFieldSet fieldsDifferingFrom(const CTaskRecord& task, const SavedFieldValues& values)
{
    return baseValuesOf(task).differing(values);
}

void setBaseToCurrent(CTaskRecord& task)
{
    // Saves into the existing base instead of assigning a fresh set of values, which would lose
    // the exact dates held there.
    for (const TaskField& field : taskFields())
        field.save(task, task.m_baseFields);
}

void setBaseAsWritten(CTaskRecord& task)
{
    SavedFieldValues& base = task.m_baseFields;
    base.setExactTime(SavedField::PlannedStart, task.m_tPlannedStart);
    base.setExactTime(SavedField::PlannedEnd, task.m_tPlannedEnd);
    base.setBaseWithoutRecord(SavedField::Owner, task.m_strOwner);
    base.setBaseWithoutRecord(SavedField::Reviewer, task.m_strReviewer);
}

} // namespace dravik
