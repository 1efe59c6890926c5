#pragma once

#include "core/server/server_records.h"
#include "core/model/task_record.h"
#include "core/model/saved_field.h"
#include "planstore/task_saved_fields.h"

#include <QString>

namespace dravik {

// One task of the plan at a save, three ways: as the plan holds it now, as this session last loaded,
// took or wrote it (the task's base), and as the server's record holds it now. What this session
// changed since is its to write, what another session changed since is the server's to keep, and a
// save writes a record that carries this session's changes over the server's record, never a copy
// of a value this session did not change.
class TaskMerge {
public:
    // userRole picks the reminder slot; userId is the saver the written record names.
    TaskMerge(int userRole, const QString& userId);

    // Where a task stands in the plan: the plan's own order, which a save writes when this session
    // changed it and which a value taken from the server never moves.
    static SavedFieldSet placeFields();
    // A summary's span, duration and cost, which it rolls up from its children.
    static SavedFieldSet rolledUpFields();
    // The fields one would ask the user about when both sides changed the task: all but its place,
    // for a summary also all but what it rolls up, and for a task with resources all but its cost,
    // which its resources price.
    static SavedFieldSet askedFields(const CTaskRecord& task);

    // What this session changed since it loaded, took or wrote the task. For a task without a base
    // (one this plan has not read or written as a whole), every field but an owner or reviewer left
    // as loaded.
    static SavedFieldSet changedInMine(const CTaskRecord& task);
    // What another session changed since; theirTask gets the server's record as this plan would
    // load it, in the task's place. Empty when the record holds what this session last had, or when
    // the task has no base to compare with.
    SavedFieldSet changedInTheirs(const CTaskRecord& task, const TaskListRecord& server, CTaskRecord& theirTask) const;
    // The task takes the server task's values of these fields, its place excepted, and holds them as
    // loaded from now on.
    static void take(CTaskRecord& task, const CTaskRecord& theirTask, SavedFieldSet fields);
    // Makes the server's values of the fields the task's base, leaving the task's own values: what the
    // plan then holds in them is written where it differs from the server's.
    static void rebase(CTaskRecord& task, const CTaskRecord& theirTask, SavedFieldSet fields);

    // The record a save writes: the task packed where this session changed it, the server's record
    // everywhere else and in what the task's status forms keep (the task packed whole when there is
    // no server record).
    TaskListRecord merged(const CTaskRecord& task, SavedFieldSet mine, const TaskListRecord* server) const;

private:
    int m_userRole;
    QString m_userId;
};

} // namespace dravik
