#pragma once

#include "core/model/task_record.h"
#include "core/server/server_records.h"

#include <QList>

#include <cstddef>
#include <span>

namespace dravik {

// The server's records of a plan as a load and a save meet them: the clean-ups a load makes, the
// look-ups over them and the print that tells a record a save changed. A record's task number is
// its task-number text read as a decimal number (0 when it is none).

// Fills out's slots with the task numbers and names of the records the record reportNo links to.
bool GetPredecessorsFromRecords(std::span<const TaskListRecord> records, int reportNo, TaskPredecessors& out,
    std::span<const PredecessorRecord> links);
// Earliest positive planned start (2147483647 when none) and latest positive planned end (0 when
// none) of the named records, in seconds since 1970; returns the latest end.
qint64 GetRecordsSpan(std::span<const TaskListRecord> records, qint64& earliestStart, qint64& latestEnd);
// The record after index exists and its level code lies above level (and at most 'B').
bool IsNextRecordDeeper(std::span<const TaskListRecord> records, qsizetype index, char level);
// Keeps the first record of each positive task number, copied into unique in their order; the
// report numbers of all other records go to deletedReports (the session's list) so the next save
// deletes them on the server; a number already queued is not queued again. False, with nothing
// queued, when no record survives.
bool RemoveDuplicateTaskRecords(
    std::span<const TaskListRecord> records, QList<TaskListRecord>& unique, QList<int>& deletedReports);
// The same in place: the survivors stay in records, in their order, and the others leave it (all
// of them when none survives). The records queued for deletion go to queued when it is given, so
// that the user can be told which records the next save removes.
bool RemoveDuplicateTaskRecords(
    QList<TaskListRecord>& records, QList<int>& deletedReports, QList<TaskListRecord>* queued = nullptr);
// A fingerprint of the fields a plan save writes into a record, as the server keeps them, with the
// reminder of the user type given: equal prints mean that no save changed them in between. Never 0.
// The flag byte is left out: the plan never reads it and always writes it the same.
std::size_t recordPrint(const TaskListRecord& record, int userRole);

// Keeps only the task records (report numbers above 100010), in their order; false, with the
// array untouched, when it is empty or holds no task record.
bool FilterTaskRecords(QList<TaskListRecord>& records);
// Ascending by task number (the number text read as an integer) with an exchange sort, which is not
// stable: records with equal numbers must end in the order every installation's loader gives
// them, or two users of one plan would see its rows in different orders.
void SortTaskRecordsById(QList<TaskListRecord>& records);

} // namespace dravik
