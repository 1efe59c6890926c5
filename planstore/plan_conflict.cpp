/*
 * Turns the conflicts of a plan's save into the text of one yes/no question. For each conflict it
 * names, it takes this session's task from the plan or from the conflict's own copy and builds a
 * block: a heading with who saved or deleted the task, this session's values, the other session's
 * values, then the consequences. The conflict's kind decides what goes into the two value lines.
 * The plan and the conflicts are only read.
 */
#include "planstore/plan_conflict.h"

#include "core/server/record_last_saved.h"
#include "planstore/relation_merge.h"
#include "planstore/task_fields.h"

namespace dravik {

namespace {

// At most this many tasks are named in the question; the rest are counted.
constexpr int kNamedTasks = 15;

// Values come in the order of taskFields(), so two calls with the same field set give lists that
// line up value by value.
QStringList shownFields(const CTaskRecord& task, SavedFieldSet fields)
{
    QStringList values;
    for (const TaskField& field : taskFields())
        if (fields.test(indexOf(field.field)))
            values.append(field.show(field, task));
    return values;
}

// Of the fields asked about, those the two sides show apart: a value both hold alike (a summary's end
// that both outlines give it) tells the user nothing.
SavedFieldSet shownApart(const CTaskRecord& mine, const CTaskRecord& theirs, SavedFieldSet fields)
{
    // The shown texts are compared, not the stored values, so two values that differ but show the
    // same are dropped as well. The set is a copy; the caller's stays whole.
    for (const TaskField& field : taskFields())
        if (fields.test(indexOf(field.field)) && field.show(field, mine) == field.show(field, theirs))
            fields.reset(indexOf(field.field));
    return fields;
}

QString conflictLines(const PlanConflict& c, const CTaskRecord& task)
{
    const SavedFieldSet fields
        = c.kind == PlanConflict::kChangedOnBoth ? shownApart(task, c.theirTask, c.fields) : c.fields;
    // The task's name heads its lines unless a side changed it: then both names are told below.
    const bool renamed = fields.test(indexOf(SavedField::Name));
    // The name goes in last, so a percent sign in it is not read as a place marker.
    QString line = renamed ? QStringLiteral("Task %1").arg(task.m_nTaskNo)
                           : QStringLiteral("Task %1 \"%2\"").arg(task.m_nTaskNo).arg(task.m_strName);
    if (c.theirRecord) {
        if (const QString saved = lastSavedText(*c.theirRecord); !saved.isEmpty())
            line += QStringLiteral(", ") + saved;
    } else {
        line += QStringLiteral(", ")
            + (c.deletedBy.isEmpty() ? QStringLiteral("deleted by another session") : c.deletedBy);
    }
    QStringList yours;
    QStringList theirs;
    // Appends to yours, so it has to run after the field values are assigned, which would replace
    // what it added.
    const auto tellMine = [&] {
        if (c.myLinksChanged)
            yours.append(QStringLiteral("predecessors changed"));
        if (c.myResourcesChanged)
            yours.append(QStringLiteral("resources changed"));
    };
    switch (c.kind) {
    case PlanConflict::kChangedOnBoth:
        yours = shownFields(task, fields);
        theirs = shownFields(c.theirTask, fields);
        for (const QString& id : c.resources) {
            yours.append(RelationMerge::describe(task.m_assignments, id));
            theirs.append(RelationMerge::describe(c.theirResources, id));
        }
        tellMine();
        if (!c.myPlace.isEmpty())
            yours.append(c.myPlace);
        if (c.theirLinksChanged)
            theirs.append(QStringLiteral("predecessors changed"));
        if (c.theirResourcesChanged)
            theirs.append(QStringLiteral("resources changed"));
        if (!c.theirPlace.isEmpty())
            theirs.append(c.theirPlace);
        break;
    case PlanConflict::kDeletedInTheirs:
        yours = shownFields(task, c.fields);
        tellMine();
        yours += c.myLinksToIt;
        theirs.append(QStringLiteral("deleted"));
        break;
    case PlanConflict::kDeletedInMine:
        yours.append(QStringLiteral("deleted"));
        theirs = shownFields(c.theirTask, c.fields);
        // With no field to show, nothing would follow "Theirs:".
        if (theirs.isEmpty())
            theirs.append(QStringLiteral("changed"));
        break;
    }
    // Both texts go in with one call: with two, a "%2" inside the first text would be replaced by
    // the second.
    line += QStringLiteral("\n    Yours: %1\n    Theirs: %2\n")
                .arg(yours.join(QStringLiteral(", ")), theirs.join(QStringLiteral(", ")));
    for (const QString& consequence : c.consequences)
        line += QStringLiteral("    ") + consequence + QLatin1Char('\n');
    return line;
}

} // namespace

QString planConflictQuestion(const QList<PlanConflict>& conflicts, const CTaskList& plan)
{
    QString names;
    for (qsizetype i = 0; i < conflicts.size() && i < kNamedTasks; ++i) {
        const PlanConflict& c = conflicts.at(i);
        // A blank line between tasks, so that each task's lines read as one block.
        if (i > 0)
            names += QLatin1Char('\n');
        // The position is read only for a task changed on both sides, and must still be that
        // task's index in the plan; the other kinds use the copy in myTask.
        names += conflictLines(c, c.kind == PlanConflict::kChangedOnBoth ? plan.at(c.pos) : c.myTask);
    }
    // With 18 conflicts, 15 are named and this adds "and 3 more".
    if (conflicts.size() > kNamedTasks)
        names += QStringLiteral("\nand %1 more\n").arg(conflicts.size() - kNamedTasks);
    return QStringLiteral("Since this plan was loaded, another session saved tasks that you changed too:\n\n%1\n"
                          "Do you want to write your changes over theirs?\n\n"
                          "Yes writes your changes to these tasks. No keeps the server's version of these tasks "
                          "and loads it into your plan.")
        .arg(names);
}

} // namespace dravik
