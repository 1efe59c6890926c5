#pragma once

#include <QList>
#include <QString>

#include <array>

namespace dravik {

// One row of the working task-status table.
struct TaskStatusRow {
    QString name;
    char statusClass = '\0'; // 'o' open, 'c' closed; '\0' before the first login
};

// The task-status, priority and review-status names. The defaults are fixed; the working
// tables that the rest of the program reads are empty until a login copies the defaults in.
class StatusTables {
public:
    static constexpr int kTaskStatusCount = 20;
    static constexpr int kPriorityCount = 9;
    static constexpr int kReviewStatusCount = 4;
    static constexpr int kReviewStatusRows = 20;
    // Statuses from this index on ("Obsolete", "Complete", "Others") close a task.
    static constexpr int kFirstClosedStatus = 17;

    static const std::array<const char*, kTaskStatusCount> kTaskStatusNames;
    static const std::array<const char*, kPriorityCount> kPriorityNames;
    static const std::array<const char*, kReviewStatusCount> kReviewStatusNames;

    // What the login does: the working tables get the defaults and their class letters.
    void fillDefaults();
    // Back to the state at program load.
    void clear();

    const std::array<TaskStatusRow, kTaskStatusCount>& taskStatuses() const { return m_taskStatuses; }
    // The status name of a row; empty outside 0 to 19.
    QString statusName(int index) const;
    // The first row whose name matches without regard to case; 0 ("New Task") when none does.
    int statusIndexFromName(const QString& name) const;
    // Whether the class letter of the row is 'c'.
    bool isClosedStatus(int index) const;
    QString priorityName(int index) const;
    QString reviewStatusName(int index) const;

private:
    std::array<TaskStatusRow, kTaskStatusCount> m_taskStatuses{};
    std::array<QString, kPriorityCount> m_priorities{};
    std::array<QString, kReviewStatusRows> m_reviewStatuses{};
};

// The program-wide working tables.
StatusTables& statusTables();

// Shortcuts over the program-wide tables, under the names the rest of the program uses.
QString StatusName(int index);
int StatusIndexFromName(const QString& name);

} // namespace dravik
