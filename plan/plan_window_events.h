#pragma once

#include <QObject>

namespace dravik {

// What a plan window announces to the rest of the program.
class PlanWindowEvents : public QObject {
    Q_OBJECT
signals:
    // A plan window has gone, or has saved and cleared its plan on its way out: when View > Task
    // List had to close it first, the task list opens now.
    void planWindowGone();
};

} // namespace dravik
