#include "planstore/task_saved_fields.h"

#include "core/model/task_record.h"
#include "planstore/task_fields.h"

namespace dravik {

void readSavedField(const CTaskRecord& task, SavedField field, SavedFieldValues& into)
{
    taskField(field).save(task, into);
}

SavedFieldValues savedValuesOf(const CTaskRecord& task)
{
    SavedFieldValues values;
    for (const TaskField& field : taskFields())
        field.save(task, values);
    return values;
}

SavedFieldSet fieldsDifferingFrom(const CTaskRecord& task, const SavedFieldValues& values)
{
    return savedValuesOf(task).differing(values);
}

void holdAsBase(CTaskRecord& task)
{
    for (const TaskField& field : taskFields())
        field.save(task, task.m_loadedFields);
}

void holdAsWritten(CTaskRecord& task)
{
    SavedFieldValues& base = task.m_loadedFields;
    base.setExactTime(SavedField::PlannedStart, task.m_tPlannedStart);
    base.setExactTime(SavedField::PlannedEnd, task.m_tPlannedEnd);
    base.setAsLoadedWithoutRecord(SavedField::Owner, task.m_strOwner);
    base.setAsLoadedWithoutRecord(SavedField::Reviewer, task.m_strReviewer);
}

} // namespace dravik
