#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string>

#include "core/prompt.h"
#include "core/model/task_record.h"
#include "tests/plan/fake_plan_server.h"
#include "tests/support/known_session.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"

namespace plantest {

// Plan logic against a pretend server: a scripted prompt, a session logged in as a project manager
// of "prj", an empty task list and project information, and local time in UTC, all put back
// afterwards.
class PlanTest : public ::testing::Test {
protected:
    PlanTest();
    ~PlanTest() override;

    static QDateTime day(int d) { return QDateTime(QDate(2024, 3, d), QTime(0, 0)); }
    // A task as the loader leaves it: its values as loaded equal its values, an owner is also its
    // first assigned resource, and what the server holds is its packed record.
    static dravik::CTaskRecord Task(int no, const QString& name, int reportNo, const QString& owner = QString());
    // The task as loaded with the values it holds now.
    static dravik::CTaskRecord asBase(dravik::CTaskRecord t);
    static dravik::TaskListRecord packed(const dravik::CTaskRecord& t);
    // The server holds the task as it is now.
    void seed(const dravik::CTaskRecord& t) { m_server.put(packed(t)); }
    // The task with that number in the program's task list.
    static const dravik::CTaskRecord& plan(int no);

    FakePlanServer m_server;
    testsupport::ScriptedPrompt m_prompt;

private:
    dravik::PromptScope m_scope;
    testsupport::ProgramStateGuard m_programState;
    testsupport::KnownSession m_session;
};

} // namespace plantest
