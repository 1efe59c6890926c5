#pragma once

#include "core/server/server_records.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace dravik {

class CTaskList;

// What the save's question tells of a task another session deleted that this session changed, and
// what each answer does to what hangs on it: who deleted it and when, as the server's deleted records
// say (a deleted record's last write is its deletion); the links this session's tasks hold to it,
// which stay with it at Yes and go with it at No; and where the outline puts it back at Yes when the
// other session deleted its summary too, or all its sub-tasks.
class DeletedInTheirs {
public:
    // The plan as this session holds it; positions below are in it.
    explicit DeletedInTheirs(const CTaskList& plan);

    // Whether this session linked a task after the one at pos since it loaded or last wrote that link.
    bool linkedInMine(qsizetype pos) const;
    // The links this session made to the task at pos, as its side of the question tells them.
    QStringList linksMadeInMine(qsizetype pos) const;

    void setDeletedRecords(const QList<TaskListRecord>& records);
    // "deleted by ann on 16 Dec 2026 07:44", or "deleted by another session" where the server does not say.
    QString deletedBy(int reportNo) const;

    // The question's lines under both sides for the task at pos, given the positions that leave the plan
    // whichever the answer (the tasks deleted there that this session left alone): the links to it, and
    // its place in the outline should it come back.
    QStringList consequences(qsizetype pos, const std::vector<qsizetype>& gone) const;

private:
    struct Successor {
        qsizetype pos;
        bool madeInMine; // this session made the link
    };
    QString named(qsizetype pos) const;
    // The links of the whole plan, gathered at the first question about them: most saves meet no task
    // deleted there and ask none.
    const std::vector<Successor>& successorsOf(qsizetype pos) const;

    const CTaskList& m_plan;
    mutable std::optional<QHash<qsizetype, std::vector<Successor>>> m_successors; // by the predecessor's position
    QHash<int, TaskListRecord> m_deleted; // by report number
};

} // namespace dravik
