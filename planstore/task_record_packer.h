#pragma once

#include "core/server/server_records.h"
#include "core/model/task_record.h"

#include <QDateTime>
#include <QString>

namespace dravik {

class CTaskList;

// The three forms in which a task of the plan goes to the server.
enum class PackVariant {
    Modify, // a task that has a server record: the whole record is rewritten
    New, // one of the new tasks created together in one import
    Submit, // a new task created on its own, when the import did not number it
};

// Turns a task of the plan into the server's 308-byte task record; a task with a time past what a record
// can carry is refused, never packed wrapped round. Every field not named here stays
// zero; numbers are kept in the program's byte order (the server-call layer converts them).
class TaskRecordPacker {
public:
    // userId is the last saver written into the record; now is the creation time of a new record.
    static TaskListRecord pack(
        const CTaskRecord& task, PackVariant variant, const QString& userId, const QDateTime& now);
    // The same at the current time.
    static TaskListRecord pack(const CTaskRecord& task, PackVariant variant, const QString& userId);

    // A text cut to what a NUL-terminated field of width bytes can hold: one character per byte on
    // the wire, so at most width - 1 characters, never half of a surrogate pair.
    static QString fitField(const QString& text, int width);
    // Seconds since 1970 as the record keeps them; 0 for an unset time, and for a time no record can
    // carry (never its seconds wrapped round), which refusal() keeps from ever being packed.
    static qint32 recordTime(const QDateTime& time);
    // Why a plan cannot be packed: the first task holding a time no record can carry, named with the
    // time; empty when every task can go to the server. A save asks this before it writes anything.
    static QString refusal(const CTaskList& tasks);
};

} // namespace dravik
