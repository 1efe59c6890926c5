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

// How the task list (or any other window) opens the task tracking windows without reaching into
// their folder: task tracking installs its openers at start-up; until then every call answers
// false ("not available") and opens nothing, and the commands that lead here stay disabled.
class TaskReportHook {
public:
    struct Openers {
        std::function<void(const TaskReportSubject&, const TaskReportTexts&)> openTaskReport;
        std::function<void(const TaskReportSubject&)> openStatusChange;
        std::function<void(int reportNo, const QString& taskId)> showAttachments;
    };

    // Installs the openers; empty ones take them away again.
    static void install(Openers openers);
    static bool available();

    static bool openTaskReport(const TaskReportSubject& subject, const TaskReportTexts& texts);
    static bool openStatusChange(const TaskReportSubject& subject);
    static bool showAttachments(int reportNo, const QString& taskId);
};

} // namespace dravik
