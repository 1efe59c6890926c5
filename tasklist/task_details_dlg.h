#pragma once

#include "tasklist/task_details_texts.h"
#include "tasklist/task_list_item.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace dravik {

// The read-only "Task Details" dialog of one task: owner and status, planned and actual dates and
// durations, priority, cost and predecessors, on a grey form. OK closes it.
class CTaskDetailsDlg : public QDialog {
    Q_OBJECT
public:
    static const QColor kGrey; // 0xD2D2D2

    explicit CTaskDetailsDlg(const CTaskListItem& task, QWidget* parent = nullptr);

    const CTaskListItem& task() const { return m_task; }
    // The value field of a control id (1096, 1099, 1102 to 1107); null for another id.
    QLabel* field(int id) const;

private:
    CTaskListItem m_task;
};

// Shows the dialog modally over the main window with a copy of the task.
void ShowTaskDetails(CTaskListItem task, QWidget* parent);

} // namespace dravik
