#pragma once

#include "tasklist/task_list_item.h"

#include <QString>

namespace dravik {

// What the Task Details dialog shows of a row, every empty value replaced by its stand-in text.
struct TaskDetailsTexts {
    QString caption; // "Task Details : 12"
    QString name;
    QString statusOwner; // "Started ( ann ) "
    QString reviewReviewer;
    QString planDurationCaption; // "Pln Dur : 3 days"
    QString actualDurationCaption;
    QString planStart;
    QString planEnd;
    QString actualStart;
    QString actualEnd;
    QString priority;
    QString cost;
    QString predecessors;

    static TaskDetailsTexts of(const CTaskListItem& item);
};

} // namespace dravik
