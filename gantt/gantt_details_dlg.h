#pragma once

#include "gantt/gantt_task_details.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace dravik {

// "Task Details" (dialog 293): one task of the chart in read-only fields.
class CGanttTaskDetailsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGanttTaskDetailsDlg(const gantt::GanttTaskDetails& details, QWidget* parent = nullptr);

    // The text of a field by its control id (1145 ID .. 1219 progress); empty for an unknown id.
    QString fieldText(int controlId) const;
};

} // namespace dravik
