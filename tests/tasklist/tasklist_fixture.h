#pragma once

#include <QApplication>
#include <QDateTime>

#include "core/model/task_record.h"
#include "tasklist/task_list_item.h"
#include "tests/plan/plan_fixture.h"

namespace tasklisttest {

// The one QApplication of the test program, on the offscreen platform.
QApplication& app();

// The task list against a pretend server: the plan fixture's session (a project manager "usr" of
// "prj"), status tables and local time in UTC, and a QApplication for the widgets.
class TaskListTest : public plantest::PlanTest {
protected:
    TaskListTest() { app(); }

    // A task as the loader leaves it, status and owner given.
    static dravik::CTaskRecord Task(int no, const QString& name, int status = 1, const QString& owner = QString());
    // The row of such a task.
    static dravik::CTaskListItem row(int no, const QString& name, int status = 1, const QString& owner = QString())
    {
        return dravik::CTaskListItem::fromTask(Task(no, name, status, owner));
    }
};

} // namespace tasklisttest
