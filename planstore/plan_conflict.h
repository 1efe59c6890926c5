#pragma once

#include "core/model/saved_field.h"
#include "core/model/task_list.h"
#include "core/model/task_record.h"
#include "core/server/server_records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace dravik {

// One true conflict of a plan's save, with both sides as the question tells them: a task both sides
// changed (fields, resources, its place in the outline), a task this session (mine) changed that
// another session (theirs) deleted, or one it deleted that another changed.
struct PlanConflict {
    enum Kind {
        kChangedOnBoth,
        kDeletedInTheirs,
        kDeletedInMine
    };
    Kind kind = kChangedOnBoth;
    qsizetype pos = -1; // in the plan; -1 for a task this session deleted
    int reportNo = 0;
    SavedFieldSet fields; // the fields asked about
    CTaskRecord myTask; // the task as this session holds it, for a deleted one
    CTaskRecord theirTask; // the server's record as a load gives it
    const TaskListRecord* theirRecord = nullptr; // none for a task deleted there
    QStringList resources; // the resources both sides changed
    std::vector<TaskResourceAssignment> theirResources; // the server's resources of the task
    // This session changed the task's links, or its resources (told where the task was deleted there or
    // moved in the outline there).
    bool myLinksChanged = false;
    bool myResourcesChanged = false;
    QString theirPlace; // what the other session did to the task's place in the outline
    QString myPlace; // what this session did to the task's place, against what the other session did
    SavedFieldSet myFieldsMoved; // with theirPlace: all that this session changed of the task
    int theirLevel = -1; // both sessions moved the task: the level the server holds
    bool mySummary = false; // this session made the task a summary, which the other session changed
    bool theirLinksChanged = false; // with mySummary: the other session changed the task's links
    bool theirResourcesChanged = false; // ... or its resources
    // The other session made the task a summary: this session's version of it, and the levels here of
    // the tasks moved under it.
    std::optional<CTaskRecord> myVersion;
    std::vector<std::pair<qsizetype, int>> myLevels;
    // A task deleted there: who deleted it and when, the links this session made to it, and what the
    // answers do to the links to it and to its place in the outline.
    QString deletedBy;
    QStringList myLinksToIt;
    QStringList consequences;
};

// The question a save asks about its conflicts, each task with its two sides ("Yours:" and "Theirs:",
// as every merge question says), at most a few named and the rest counted.
QString planConflictQuestion(const QList<PlanConflict>& conflicts, const CTaskList& plan);

} // namespace dravik
