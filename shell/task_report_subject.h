#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace dravik {

// The task a task report or a status change works on, as the window that opens one hands it over.
struct TaskReportSubject {
    int reportNo = 0;
    QString taskId; // the task number as text
    QString name;
    QString owner;
    QString statusName;
    bool hasAttachments = false;
    // Shows the Task Details dialog of this task; empty where the opener offers none.
    std::function<void()> showDetails;
};

// The task's texts as the opener read them from the server; nullopt for a text it did not read.
struct TaskReportTexts {
    std::optional<QString> response;
    std::optional<QString> verification;
};

} // namespace dravik
