#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDate>
#include <QString>

#include <initializer_list>

#include "core/model/task_record.h"
#include "tests/support/program_state_guard.h"

namespace gantttest {

// The one QApplication of the test program, on the offscreen platform.
QApplication& app();

// The chart over the program's task list: status names as after a login, an empty list, local time
// in the zone the test names (UTC by default), all put back afterwards.
class GanttTest : public ::testing::Test {
protected:
    explicit GanttTest(const char* zone = "UTC");
    ~GanttTest() override;

    // A task from start to end (both local midnight) with up to six predecessors.
    static dravik::CTaskRecord Task(
        int no, const QDate& start, const QDate& end, std::initializer_list<int> preds = {});
    static void add(const dravik::CTaskRecord& task);
    static QDate mar(int day) { return QDate(2024, 3, day); }

private:
    bool m_hadTz = false;
    QByteArray m_oldTz;
    testsupport::ProgramStateGuard m_programState;
};

} // namespace gantttest
