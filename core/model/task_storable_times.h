#pragma once

#include "core/model/task_record.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace dravik {

// Whether a task's times can all go to the server, and what the user is told when one cannot.
class TaskStorableTimes {
public:
    // The first time the task's record would carry that no record can (planned dates first).
    static std::optional<QDateTime> firstUnstorable(const CTaskRecord& task);
    // What is refused: names the task, the date and the first or last date a record can carry.
    static QString refusal(const CTaskRecord& task, const QDateTime& time);
    static QString refusal(int taskNo, const QString& name, const QDateTime& time);
    // What is refused when the calendar cannot work out the task's dates: its working days do not
    // reach them within the dates a record carries. chosen, when given, is the date the user chose.
    static QString unschedulable(const CTaskRecord& task);
    static QString unschedulable(int taskNo, const QString& name, const QDate& chosen = QDate());
};

} // namespace dravik
