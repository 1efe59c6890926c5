#pragma once

#include "core/model/task_record.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace dravik {

// What the task sheet edits: filled from the task (or an empty row) before the sheet shows, read
// back into the task when the user confirms. The pages' rules work on it, the sheet's widgets show it.
struct TaskSheetValues {
    enum Page {
        kGeneral = 0,
        kResources = 1,
        kPredecessors = 2,
        kAdvanced = 3
    };

    int row = 0;
    int taskNo = 0; // the row's task number, or the row for an empty row

    // General
    QString name;
    QString duration = QStringLiteral("1");
    QString openedDuration = QStringLiteral("1");
    QDate start;
    QDate end;
    bool startChanged = false;
    bool endChanged = false;
    bool datesChanged = false; // the Resources page rebuilds what others use when it comes back
    bool summary = false;
    int priority = 3; // "High"
    bool milestone = false;

    // Resources. When the project's resources could not be read the page only shows the task's
    // resources, and the assignments and owner go back unchanged.
    bool ratesReadable = true;
    std::vector<TaskResourceAssignment> assignments;
    QString owner;
    QString cost;
    bool sharesChanged = false;
    QStringList changedResources; // whose cost must be spread again over the tasks that share them

    // Predecessors
    TaskPredecessors preds;

    // Advanced
    QString status;
    bool reminder = false;
    QDateTime reminderDate;
    int reminderHour = -1; // index of the hour list: 0 is "1" (hour 0)

    int firstPage = kGeneral;
    bool linkPages = true; // a summary shows General and Advanced only
};

} // namespace dravik
