// What the plan's save reads on the wire: everything it merges from (the task records, the links,
// the assignments, the deleted records, the calendar, the rates) once, before its first write, and
// nothing of it again after: the writes carry what the merge decided on that one read.
#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/model/open_project.h"
#include "core/model/task_list.h"
#include "core/server/reserved_record_io.h"
#include "core/session.h"
#include "planstore/plan_save.h"
#include "planstore/plan_loader.h"
#include "serverapi/wire/command_codes.h"
#include "tests/planstore/session_process.h"
#include "tests/planstore/two_users_on_demo.h"
#include "tests/support/faulting_proxy.h"
#include "tests/support/scripted_prompt.h"

namespace {

using dravik::CTaskRecord;
using testsupport::FaultingProxy;
namespace command = ombrix::command;

// A request the save reads its merge from, by command and record (0: any record).
struct Read {
    std::int32_t command;
    std::int32_t record;
    const char* name;
};
// Three entries share kReadReportDetails and differ only in their record number, so none of those
// can be 0: a wildcard there would count the other two records' reads as its own.
const Read kMergeReads[] = {
    { command::kListReports, 0, "the task records" },
    { command::kGetPredecessorList, 0, "the links" },
    { command::kReadReportDetails, dravik::kAssignmentRecord, "the assignments" },
    { command::kSimpleQuery, 0, "the deleted records" },
    { command::kReadReportDetails, dravik::kCalendarRecord, "the calendar" },
    { command::kReadReportDetails, dravik::kResourceRecord, "the rates" },
};

// The first request with one of these commands marks the end of the reading phase. A write command
// left out of this map would move that mark later, and a read made after that write would still
// count as made before it.
const std::map<std::int32_t, const char*> kWrites{
    { command::kSubmitReport, "SubmitReport" },
    { command::kAssignSolver, "AssignSolver" },
    { command::kAssignVerifier, "AssignVerifier" },
    { command::kModifyReportStatus, "ModifyReportStatus" },
    { command::kModifyVerifyStatus, "ModifyVerifyStatus" },
    { command::kModifyCost, "ModifyCost" },
    { command::kSetReminder, "SetReminder" },
    { command::kSetActivityPlan, "SetActivityPlan" },
    { command::kModifyRecord, "ModifyRecord" },
    { command::kImportXL, "ImportXL" },
    { command::kDeleteReport, "DeleteReport" },
    { command::kUndeleteReport, "UndeleteReport" },
    { command::kSetPredecessor, "SetPredecessor" },
    { command::kWriteReportInfo, "WriteReportInfo" },
    { command::kModifyRecords, "ModifyRecords" },
    { command::kSetPredecessorList, "SetPredecessorList" },
};

// A kReadReportDetails request for a record outside kMergeReads matches no entry, so the save may
// read such a record at any point without failing the test.
bool isRead(const FaultingProxy::Request& r, const Read& read)
{
    return r.command == read.command && (read.record == 0 || r.recordNumber == read.record);
}

// Serves the failure messages only: a merge read goes by its words, a write by its name and record
// number, and anything else by its bare command number and record number.
std::string nameOf(const FaultingProxy::Request& r)
{
    for (const Read& read : kMergeReads)
        if (isRead(r, read))
            return read.name;
    if (const auto write = kWrites.find(r.command); write != kWrites.end())
        return std::string(write->second) + " " + std::to_string(r.recordNumber);
    return std::to_string(r.command) + " " + std::to_string(r.recordNumber);
}

std::string conversation(const std::vector<FaultingProxy::Request>& requests)
{
    std::string text;
    for (const FaultingProxy::Request& r : requests)
        text += (text.empty() ? "" : ", ") + nameOf(r);
    return text;
}

dravik::CTaskList::TaskEdit task(int no)
{
    return dravik::g_taskList.edit(dravik::g_taskList.indexOfTaskNo(no));
}

// The parameter names the one change made between the load in SetUp and the save under test, so
// the same check on the requests runs for each kind of change.
class SaveReads : public planstoretest::TwoUsersOnDemo, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        TwoUsersOnDemo::SetUp();
        ASSERT_TRUE(dravik::PlanLoader(dravik::openProject()).load());
        for (const CTaskRecord& t : dravik::g_taskList)
            if (!t.m_bSummary)
                m_leaves.push_back(t.m_nTaskNo);
        // Also makes front() and back() two different tasks, which the link and the two sessions'
        // renames depend on.
        ASSERT_GE(m_leaves.size(), 4u);
    }

    // This session's change of the case; the other session's save first, where the case has one.
    void change(const std::string& kind)
    {
        const int last = m_leaves.back();
        if (kind == "Rename") {
            task(last)->m_strName = QStringLiteral("Renamed here");
        } else if (kind == "NewLink") {
            // After the plan's first task, which no link of the demo runs back to.
            const int first = m_leaves.front();
            const QString name = dravik::g_taskList.at(dravik::g_taskList.indexOfTaskNo(first)).m_strName;
            const dravik::CTaskList::TaskEdit t = task(last);
            // A 0 in taskNo marks a free slot. The link takes the first one, and its name goes to
            // the same index: with slots 3, 0, 0 the number and the name both land at index 1.
            const auto slot = std::find(t->m_preds.taskNo.begin(), t->m_preds.taskNo.end(), 0);
            ASSERT_NE(slot, t->m_preds.taskNo.end());
            // Were the link already there, this would add a duplicate instead of a new link.
            ASSERT_EQ(std::find(t->m_preds.taskNo.begin(), t->m_preds.taskNo.end(), first), t->m_preds.taskNo.end());
            *slot = first;
            t->m_preds.setName(static_cast<int>(slot - t->m_preds.taskNo.begin()), name);
        } else if (kind == "Assignment") {
            const dravik::CTaskList::TaskEdit t = task(last);
            ASSERT_TRUE(std::none_of(t->m_assignments.begin(), t->m_assignments.end(),
                [](const dravik::TaskResourceAssignment& a) { return a.m_strResourceId == u"erin"; }));
            t->m_assignments.push_back({ QStringLiteral("erin"), 1, 0.0, false });
        } else if (kind == "AfterAnotherSessionsSave") {
            plansessiontest::SessionProcess zoe(m_standin->port(), QStringLiteral("zoe"), QStringLiteral("zoe-pw"));
            ASSERT_TRUE(zoe.ready()) << zoe.greeting().toStdString();
            ASSERT_TRUE(zoe.command(QStringLiteral("load")).startsWith(QLatin1String("loaded")));
            ASSERT_EQ(zoe.command(QStringLiteral("rename %1 Renamed there").arg(m_leaves.front())), "ok");
            ASSERT_EQ(zoe.command(QStringLiteral("save")), "saved Saved|");
            // Another task than the one zoe renamed, so the two changes do not collide and the
            // test can expect a save without a message.
            task(last)->m_strName = QStringLiteral("Renamed here");
        }
    }

    std::vector<int> m_leaves;
    testsupport::ScriptedPrompt m_prompt;
    // Declared after m_prompt, so that it is destroyed before the prompt it refers to.
    dravik::PromptScope m_promptScope{ m_prompt };
};

// The strings must match those compared in change(), where an unknown one changes nothing, and
// they become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Saves, SaveReads,
    testing::Values("Rename", "NewLink", "Assignment", "AfterAnotherSessionsSave"),
    [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_P(SaveReads, EverythingTheMergeTakesIsReadOnceBeforeTheFirstWriteAndNeverAfter)
{
    change(GetParam());
    // A failed ASSERT inside change() returns from change() alone; without this check the test
    // would go on to save a half-made change.
    if (HasFatalFailure())
        return;
    // Created only after the load and the change, so its list holds the requests of the save and
    // not those of the load.
    FaultingProxy relay(m_standin->port());
    dravik::session().serverPort = relay.port();
    ASSERT_EQ(dravik::PlanSave(dravik::openProject(), dravik::session()).run(), dravik::PlanSave::Outcome::Saved)
        << m_prompt.texts().join(u'|').toStdString();
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join(u'|').toStdString();

    const std::vector<FaultingProxy::Request> requests = relay.requests();
    const auto firstWrite = std::find_if(
        requests.begin(), requests.end(), [](const FaultingProxy::Request& r) { return kWrites.contains(r.command); });
    // Without a write, firstWrite would be the end of the list and the check for later reads would
    // pass over an empty range.
    ASSERT_NE(firstWrite, requests.end()) << conversation(requests);
    for (const Read& read : kMergeReads) {
        SCOPED_TRACE(read.name);
        const auto matches = [&read](const FaultingProxy::Request& r) { return isRead(r, read); };
        // Exactly one: 0 would mean the save never asked for this part, 2 that it asked again
        // before writing. The range stops short of the first write, and the next check starts at
        // it, so each request falls in one of the two.
        EXPECT_EQ(std::count_if(requests.begin(), firstWrite, matches), 1) << conversation(requests);
        EXPECT_EQ(std::count_if(firstWrite, requests.end(), matches), 0) << conversation(requests);
    }
}

} // namespace
