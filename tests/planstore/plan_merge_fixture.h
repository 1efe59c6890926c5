#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QString>

#include <map>
#include <string>
#include <vector>

#include "core/model/task_list.h"
#include "core/model/task_record.h"
#include "core/prompt.h"
#include "planstore/server_plan.h"
#include "tests/planstore/memory_plan_server.h"
#include "tests/support/known_session.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"

namespace planstoretest {

// A plan written as tasks: each task's links by task number in m_preds, its resources in
// m_assignments.
using Plan = std::vector<dravik::CTaskRecord>;

inline QDateTime day(int d)
{
    return QDateTime(QDate(2024, 3, d), QTime(0, 0));
}
inline constexpr int kReportBase = 100010;
// Task no of report number 100010 + no, at that outline level, on days 2 no - 1 and 2 no: each
// task may follow the one before it.
dravik::CTaskRecord task(int no, const char* name, int level = 0);
dravik::CTaskRecord& in(Plan& plan, int no);
void link(dravik::CTaskRecord& task, int predecessorNo);
void assign(dravik::CTaskRecord& task, const char* resource, double amount = 0.0);

// The open project's task of that number, to change as this session's user changes it.
// The plan the merge works on: the open project's task list.
dravik::CTaskList& tasks();
dravik::CTaskList::TaskEdit mine(int no);
void linkMine(int no, int predecessorNo);
// Deleted in this session, as the plan window deletes it.
void deleteMine(int no);
// The open project's plan as a line a task: number, name, level, summary, duration, dates, owner,
// links by task number and resources (* the owner).
std::vector<std::string> picture();

// A plan's merge without a server: the tasks both sessions loaded (the base) are loaded into the open
// project from a plan held in memory, each value, link and resource held as loaded; a case then
// changes them there (mine) and stores the plan another session left there (theirs), which the
// merge reads as a save reads it: m_theirs.
class PlanMergeTest : public testing::Test {
protected:
    PlanMergeTest();
    ~PlanMergeTest() override;

    // The open project's plan as a load of these tasks gives it; the server holds them as loaded.
    void load(const Plan& base);
    // The server's plan: these tasks, their links and resources. A task whose record differs from
    // the loaded one was saved last by "bob", and so was a loaded task it lacks, deleted by "bob".
    void serverHolds(const Plan& theirs);

    MemoryPlanServer m_server;
    dravik::ServerPlan m_theirs;
    testsupport::ScriptedPrompt m_prompt;

private:
    dravik::PromptScope m_scope;
    testsupport::ProgramStateGuard m_programState;
    testsupport::KnownSession m_session;
    void readTheirs();
    std::map<int, dravik::TaskListRecord> m_baseRecords;
};

} // namespace planstoretest
