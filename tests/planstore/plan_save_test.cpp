#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDateTime>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/model/open_project.h"
#include "core/model/project_info_record.h"
#include "core/session.h"
#include "core/text/resource_text.h"
#include "core/model/task_list.h"
#include "planstore/plan_save.h"
#include "planstore/task_record_packer.h"
#include "planstore/plan_loader.h"
#include "planstore/task_fields.h"
#include "tests/plan/plan_fixture.h"
#include "tests/planstore/journal_progress.h"

namespace {

using dravik::CTaskRecord;
using dravik::g_taskList;
using dravik::openProject;
using dravik::PlanSave;
using dravik::SavedField;
using dravik::session;
using testing::ElementsAre;
using testing::HasSubstr;
using Outcome = PlanSave::Outcome;

class PlanSaveTest : public plantest::PlanTest {
protected:
    // The one all-zero link that stands for none.
    void expectNoLink() const
    {
        ASSERT_EQ(m_server.links.size(), 1);
        EXPECT_EQ(m_server.links[0].reportNo, 0);
        EXPECT_THAT(m_server.links[0].predecessors, testing::Each(0));
        EXPECT_EQ(QByteArray::fromStdString(m_server.links[0].tail), QByteArray(4, '\0'));
    }

    Outcome savePlan()
    {
        PlanSave planSave(dravik::openProject(), dravik::session());
        return planSave.run();
    }
};

TEST_F(PlanSaveTest, AnUnchangedPlanWritesOnlyTheAssignmentsTheServerLacksAndThenNothing)
{
    for (const CTaskRecord& t : { Task(1, "Plan", 100011, "ann"), Task(2, "Build", 100012) }) {
        seed(t);
        g_taskList.append(t);
    }
    EXPECT_EQ(savePlan(), Outcome::Saved);
    // One read of each record the merge works from, before any write; then the owner's line the
    // server lacks, and no link, as the server holds none.
    EXPECT_THAT(m_server.calls,
        ElementsAre("LockUserUpdate", "ListReports", "GetPredecessorList", "ReadReportDetails 100003",
            "ReadReportDetails 100001", "ReadReportDetails 100002", "WriteReportInfo 100003", "UnlockUserUpdate"));
    EXPECT_EQ(m_server.texts[100003][0], QStringLiteral("<RES>\n100011,ann,1,0.000,y\n<RES_END>\n"));
    EXPECT_TRUE(m_server.links.isEmpty());
    EXPECT_TRUE(m_prompt.messages().empty());

    m_server.calls.clear();
    EXPECT_EQ(savePlan(), Outcome::Saved);
    EXPECT_THAT(m_server.calls,
        ElementsAre("LockUserUpdate", "ListReports", "GetPredecessorList", "ReadReportDetails 100003",
            "ReadReportDetails 100001", "ReadReportDetails 100002", "UnlockUserUpdate"));
}

TEST_F(PlanSaveTest, NewChangedAndDeletedTasksReachTheServerExactly)
{
    CTaskRecord t1 = Task(1, "Plan", 100011, "ann");
    CTaskRecord t2 = Task(2, "Build", 100012);
    CTaskRecord t4 = Task(4, "Dropped", 100014);
    for (const CTaskRecord& t : { t1, t2, t4 })
        seed(t);
    m_server.nextReportNo = 100020;

    t1.m_strName = QStringLiteral("Plan it");
    t1.m_strCost = QStringLiteral("12.000");
    t2.m_preds.taskNo[0] = 1;
    t2.m_assignments.push_back({ QStringLiteral("R1"), 2, 30.5, false });
    CTaskRecord t3 = Task(3, "Test", -1, "bob");
    t3.m_baseFields = {}; // a new task has no base
    t3.m_strReviewer = QStringLiteral("rev");
    t3.m_assignments.push_back({ QStringLiteral("R2"), 1, 10.0, false });
    t3.m_preds.taskNo = { 2, 1, 0, 0, 0, 0 };
    CTaskRecord blank = Task(5, "", -1);
    for (const CTaskRecord& t : { t1, t2, t3, blank })
        g_taskList.append(t);
    // The removed task, one that never reached the server, and a reserved record that must never go.
    openProject().deletedReports() = { 100014, -1, 100005 };
    dravik::g_projectInfo.modified = true;

    EXPECT_EQ(savePlan(), Outcome::Saved);
    EXPECT_THAT(m_server.calls,
        ElementsAre("LockUserUpdate", "ListReports", "GetPredecessorList", "ReadReportDetails 100003",
            "ReadReportDetails 100001", "ReadReportDetails 100002", "ImportXL", "ModifyRecord 100011",
            "ModifyRecord 100020", "AssignSolver 100020", "AssignVerifier 100020", "SetReminder 100020",
            "WriteReportInfo 100003", "SetPredecessorList", "RecordDetails 100014", "DeleteReport 100014",
            "UnlockUserUpdate",
            // The project information and status, a record of their own, read and written under a lock
            // of their own once the plan's is given back.
            "LockUserUpdate", "ReadReportDetails 100004", "ListProjects", "WriteReportInfo 100004",
            "UnlockUserUpdate"));
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();

    EXPECT_EQ(plan(3).m_nReportNo, 100020);
    EXPECT_EQ(plan(5).m_nReportNo, -1);
    EXPECT_EQ(m_server.records[100011], packed(plan(1)));
    EXPECT_EQ(m_server.records[100012], packed(plan(2)));
    EXPECT_EQ(m_server.records[100020], packed(plan(3)));
    EXPECT_TRUE(m_server.deleted.contains(100014));
    EXPECT_FALSE(m_server.deleted.contains(100005));
    EXPECT_EQ(openProject().deletedReports(), (QList<int>{ -1, 100005 }));
    EXPECT_FALSE(dravik::g_projectInfo.modified);

    EXPECT_EQ(m_server.texts[100003][0],
        QStringLiteral("<RES>\n100011,ann,1,0.000,y\n100012,R1,2,30.500,n\n100020,bob,1,0.000,y\n"
                       "100020,R2,1,10.000,n\n<RES_END>\n"));
    // Predecessors by report number, in plan order.
    ASSERT_EQ(m_server.links.size(), 2);
    EXPECT_EQ(m_server.links[0].reportNo, 100012);
    EXPECT_THAT(m_server.links[0].predecessors, ElementsAre(100011, 0, 0, 0, 0, 0));
    EXPECT_EQ(m_server.links[1].reportNo, 100020);
    EXPECT_THAT(m_server.links[1].predecessors, ElementsAre(100011, 100012, 0, 0, 0, 0));
    // What the server holds now is what the tasks hold as loaded.
    EXPECT_EQ(plan(3).m_baseFields.text(SavedField::Owner), QStringLiteral("bob"));
    EXPECT_EQ(plan(3).m_baseFields.text(SavedField::Reviewer), QStringLiteral("rev"));
}

struct FallbackCase {
    const char* name;
    bool submitFails;
    Outcome outcome;
    std::vector<std::string> calls;
};

// Names the case in test listings instead of dumping its bytes, which hold pointers that differ per build.
void PrintTo(const FallbackCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlanSaveFallback : public PlanSaveTest, public testing::WithParamInterface<FallbackCase> { };

TEST_P(PlanSaveFallback, NewTasksAreCreatedOneByOneWhenTheImportFails)
{
    const FallbackCase& c = GetParam();
    CTaskRecord t1 = Task(1, "Plan", 100011);
    seed(t1);
    t1.m_preds.taskNo[0] = 2;
    g_taskList.append(t1);
    CTaskRecord t2 = Task(2, "Extra", -1, "bob");
    t2.m_nStatus = 4;
    g_taskList.append(t2);
    m_server.fail = [&](const std::string& member, int) -> std::optional<int> {
        if (member == "ImportXL")
            return -2112;
        if (member == "SubmitReport" && c.submitFails)
            return -3;
        return std::nullopt;
    };

    EXPECT_EQ(savePlan(), c.outcome);
    EXPECT_EQ(m_server.calls, c.calls);
    if (c.submitFails) {
        // Still new: tried again at the next save, and never linked to as a record.
        EXPECT_EQ(plan(2).m_nReportNo, -1);
        ASSERT_EQ(m_prompt.messages().size(), 1u);
        EXPECT_THAT(m_prompt.messages()[0].text.toStdString(),
            HasSubstr("Task 2 \"Extra\": the new task could not be created"));
        EXPECT_TRUE(m_server.links.isEmpty());
    } else {
        EXPECT_EQ(plan(2).m_nReportNo, 100011 + 1);
        EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
        const dravik::TaskListRecord& r = m_server.records[100012];
        EXPECT_EQ(r.name, QStringLiteral("Extra"));
        EXPECT_EQ(r.owner, QStringLiteral("bob"));
        EXPECT_EQ(r.plannedDuration, QStringLiteral("D2"));
        EXPECT_EQ(r.status, '5');
        ASSERT_EQ(m_server.links.size(), 1);
        EXPECT_EQ(m_server.links[0].reportNo, 100011);
        EXPECT_EQ(m_server.links[0].predecessors[0], 100012);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanSaveFallback,
    testing::Values(
        FallbackCase{ "Created", false, Outcome::Saved,
            { "LockUserUpdate", "ListReports", "GetPredecessorList", "ReadReportDetails 100003",
                "ReadReportDetails 100001", "ReadReportDetails 100002", "ImportXL", "SubmitReport",
                "SetActivityPlan 100012", "ModifyCost 100012", "AssignSolver 100012", "ModifyReportStatus 100012",
                "ModifyVerifyStatus 100012", "WriteReportInfo 100003", "SetPredecessorList", "UnlockUserUpdate" } },
        // Nothing of the task that was not created is written: not its owner's line, not its link.
        FallbackCase{ "CreationFails", true, Outcome::Incomplete,
            { "LockUserUpdate", "ListReports", "GetPredecessorList", "ReadReportDetails 100003",
                "ReadReportDetails 100001", "ReadReportDetails 100002", "ImportXL", "SubmitReport",
                "UnlockUserUpdate" } }),
    [](const testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

// Tasks another session deleted: one left alone here leaves the plan without a word; one changed
// here is asked about, and only a Yes brings it back.
TEST_F(PlanSaveTest, ATaskDeletedElsewhereComesBackOnlyWhenChangedHereAndTheUserSaysSo)
{
    CTaskRecord t1 = Task(1, "Plan", 100011);
    const CTaskRecord t2 = Task(2, "Build", 100012);
    const CTaskRecord t3 = Task(3, "Test", 100013);
    for (const CTaskRecord& t : { t1, t2, t3 })
        seed(t);
    t1.m_strName = QStringLiteral("Plan again");
    const auto deletedThereAndLoaded = [&] {
        g_taskList.Clear();
        for (const CTaskRecord& t : { t1, t2, t3 })
            g_taskList.append(t);
        m_server.deleted.insert(100011);
        m_server.deleted.insert(100012);
        m_server.calls.clear();
        m_prompt.clear();
    };

    for (const bool bringBack : { false, true }) {
        SCOPED_TRACE(bringBack);
        deletedThereAndLoaded();
        m_prompt.answer(bringBack ? dravik::PromptAnswer::Yes : dravik::PromptAnswer::No);
        EXPECT_EQ(savePlan(), Outcome::Saved);
        ASSERT_EQ(m_prompt.messages().size(), 1u);
        EXPECT_EQ(m_prompt.messages()[0].defaultAnswer, dravik::PromptAnswer::No);
        const std::string text = m_prompt.messages()[0].text.toStdString();
        EXPECT_THAT(text,
            HasSubstr("\n\nTask 1, deleted by another session\n    Yours: \"Plan again\"\n    Theirs: deleted\n\n"));
        EXPECT_THAT(text, testing::Not(HasSubstr("Task 2")));
        EXPECT_TRUE(m_server.deleted.contains(100012));
        EXPECT_EQ(m_server.deleted.contains(100011), !bringBack);
        if (bringBack) {
            // Task 3 moves up into the place task 2 left.
            EXPECT_THAT(m_server.callsOf("ModifyRecord"),
                ElementsAre("ModifyRecord 100011", "ModifyRecord 100011", "ModifyRecord 100013"));
            EXPECT_THAT(m_server.callsOf("UndelReport"), ElementsAre("UndelReport 100011"));
            EXPECT_EQ(m_server.records[100011].name, QStringLiteral("Plan again"));
        } else {
            EXPECT_THAT(m_server.callsOf("ModifyRecord"), ElementsAre("ModifyRecord 100013"));
            EXPECT_TRUE(m_server.callsOf("UndelReport").empty());
        }
        // The plan shows what the server holds.
        std::vector<int> shown;
        for (const CTaskRecord& t : g_taskList)
            shown.push_back(t.m_nReportNo);
        const std::vector<int> expected = bringBack ? std::vector<int>{ 100011, 100013 } : std::vector<int>{ 100013 };
        EXPECT_EQ(shown, expected);
    }

    // When it can't be brought back, the task's other calls are passed over and the user is told.
    deletedThereAndLoaded();
    m_server.fail = [](const std::string& member, int) -> std::optional<int> {
        return member == "UndelReport" ? std::optional<int>(-3) : std::nullopt;
    };
    g_taskList.edit(g_taskList.indexOfTaskNo(1))->m_strOwner = QStringLiteral("ann");
    m_prompt.answer(dravik::PromptAnswer::Yes);
    EXPECT_EQ(savePlan(), Outcome::Incomplete);
    EXPECT_TRUE(m_server.callsOf("AssignSolver").empty());
    ASSERT_EQ(m_prompt.messages().size(), 2u);
    EXPECT_THAT(m_prompt.messages()[1].text.toStdString(), HasSubstr("the deleted task could not be restored"));
}

TEST_F(PlanSaveTest, ARecordDeletedAlreadyLeavesTheQueueWithoutAWord)
{
    CTaskRecord t = Task(1, "Plan", 100011);
    seed(t);
    g_taskList.append(t);
    seed(Task(2, "Gone elsewhere", 100012));
    m_server.deleted.insert(100012);
    openProject().deletedReports() = { 100012 };

    EXPECT_EQ(savePlan(), Outcome::Saved);
    EXPECT_THAT(m_server.callsOf("DeleteReport"), ElementsAre("DeleteReport 100012"));
    EXPECT_TRUE(openProject().deletedReports().isEmpty());
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();

    // Any other refusal still keeps it queued and is told.
    seed(Task(3, "Kept", 100013));
    openProject().deletedReports() = { 100013 };
    m_server.fail = [](const std::string& member, int) -> std::optional<int> {
        return member == "DeleteReport" ? std::optional<int>(-3) : std::nullopt;
    };
    EXPECT_EQ(savePlan(), Outcome::Incomplete);
    EXPECT_EQ(openProject().deletedReports(), QList<int>{ 100013 });
}

// Another session saved task 1 since the plan was loaded; the plan changed it too: the name on both
// sides, and each side one more value.
TEST_F(PlanSaveTest, AFieldChangedOnBothSidesIsNamedWithBothAndTheAnswerDecidesWhoseValueStays)
{
    for (const bool writeMine : { false, true }) {
        SCOPED_TRACE(writeMine);
        g_taskList.Clear();
        m_server.calls.clear();
        m_prompt.clear();
        CTaskRecord t1 = Task(1, "Plan", 100011);
        CTaskRecord t2 = Task(2, "Build", 100012);
        seed(t1);
        seed(t2);
        dravik::TaskListRecord& theirs = m_server.records[100011];
        theirs.savedBy = QStringLiteral("zoe");
        theirs.secondTime = 1700000600;
        theirs.name = QStringLiteral("Plan by zoe");
        theirs.plannedEnd = dravik::TaskRecordPacker::recordTime(day(9));
        {
            // Nine days, as the other session's plan worked the new end out.
            CTaskRecord longer = t1;
            longer.m_strPlannedDays = QStringLiteral("9");
            theirs.plannedDuration = packed(longer).plannedDuration;
        }
        t1.m_strName = QStringLiteral("Plan it");
        t1.m_strCost = QStringLiteral("5.000");
        t2.m_strName = QStringLiteral("Build it");
        g_taskList.append(t1);
        g_taskList.append(t2);

        m_prompt.answer(writeMine ? dravik::PromptAnswer::Yes : dravik::PromptAnswer::No);
        EXPECT_EQ(savePlan(), Outcome::Saved);
        ASSERT_EQ(m_prompt.messages().size(), 1u);
        EXPECT_EQ(m_prompt.messages()[0].defaultAnswer, dravik::PromptAnswer::No);
        EXPECT_THAT(m_prompt.messages()[0].text.toStdString(),
            HasSubstr("\n\nTask 1, saved by zoe on 14 Nov 2023 22:23\n    Yours: \"Plan it\"\n"
                      "    Theirs: \"Plan by zoe\"\n\n"));
        EXPECT_THAT(m_prompt.messages()[0].text.toStdString(), testing::Not(HasSubstr("Task 2")));
        // Only the name is asked about: the cost only this session changed is written either way, the
        // end only the other session changed stays. Each read is made once, under the lock, before the
        // merge: the calendar with the rest, as the dates taken are worked out on it. The lock is let
        // go while the user is asked, and the plan read again after the answer; the assignments and
        // links nobody changed are not written, nor read again.
        const auto calls
            = ElementsAre("LockUserUpdate", "ListReports", "GetPredecessorList", "ReadReportDetails 100003",
                "ReadReportDetails 100001", "ReadReportDetails 100002", "UnlockUserUpdate", "LockUserUpdate",
                "ListReports", "GetPredecessorList", "ReadReportDetails 100003", "ReadReportDetails 100001",
                "ReadReportDetails 100002", "ModifyRecord 100011", "ModifyRecord 100012", "UnlockUserUpdate");
        if (writeMine) {
            EXPECT_THAT(m_server.calls, calls);
            EXPECT_EQ(m_server.records[100011], packed(plan(1)));
            EXPECT_EQ(plan(1).m_strName, QStringLiteral("Plan it"));
            EXPECT_EQ(plan(1).m_strCost, QStringLiteral("5.000"));
        } else {
            EXPECT_THAT(m_server.calls, calls);
            EXPECT_EQ(m_server.records[100011].name, QStringLiteral("Plan by zoe"));
            EXPECT_EQ(m_server.records[100011].cost, QStringLiteral("5.000"));
            EXPECT_EQ(plan(1).m_strName, QStringLiteral("Plan by zoe"));
            EXPECT_EQ(plan(1).m_strCost, QStringLiteral("5.000"));
        }
        EXPECT_EQ(plan(1).m_tPlannedEnd, day(9));
        EXPECT_EQ(m_server.records[100011].plannedEnd, dravik::TaskRecordPacker::recordTime(day(9)));
        EXPECT_EQ(m_server.records[100012].name, QStringLiteral("Build it"));

        // Either way the next save finds nothing changed elsewhere.
        m_prompt.clear();
        g_taskList.edit(0)->m_strCost = QStringLiteral("7.000");
        EXPECT_EQ(savePlan(), Outcome::Saved);
        EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
        EXPECT_EQ(m_server.records[100011].cost, QStringLiteral("7.000"));
        EXPECT_EQ(m_server.records[100011].name, plan(1).m_strName);
    }
}

// One task loaded from a record in the server's own form (the flag byte, the cost text and the
// planned start as the server keeps them, which a rewrite would write otherwise), changed on one
// side or both as the case says. A save writes only what this session changed, and writes it over
// the record the server holds now.
struct OneSideCase {
    const char* name;
    std::function<void(CTaskRecord& mine, dravik::TaskListRecord& theirs)> change;
    std::vector<std::string> writes; // calls other than the list, the assignments and the links
    const char* serverName;
    const char* planName;
    int serverTaskNo;
};

void PrintTo(const OneSideCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlanSaveOneSide : public PlanSaveTest, public testing::WithParamInterface<OneSideCase> { };

TEST_P(PlanSaveOneSide, OnlyWhatThisSessionChangedIsWritten)
{
    const OneSideCase& c = GetParam();
    dravik::TaskListRecord stored = packed(Task(2, "Build", 100012));
    stored.savedBy = QStringLiteral("ann");
    stored.flags = '1';
    stored.cost = QStringLiteral("12");
    stored.plannedStart += 10 * 3600;
    m_server.put(stored);
    QList<int> duplicates;
    dravik::PlanLoader(g_taskList, duplicates, session().userRole).buildTaskList({ stored }, {}, session().userRole);
    ASSERT_EQ(g_taskList.count(), 1);

    dravik::TaskListRecord& theirs = m_server.records[100012];
    {
        const dravik::CTaskList::TaskEdit mine = g_taskList.edit(0);
        c.change(*mine, theirs);
    }
    const dravik::TaskListRecord before = theirs;
    EXPECT_EQ(savePlan(), Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    std::vector<std::string> writes;
    for (const std::string& call : m_server.calls)
        if (call != "ListReports" && call != "GetPredecessorList" && call != "ReadReportDetails 100003"
            && call != "ReadReportDetails 100001" && call != "ReadReportDetails 100002"
            && call != "WriteReportInfo 100003" && call != "SetPredecessorList" && call != "LockUserUpdate"
            && call != "UnlockUserUpdate" && call != "GetPredecessorList")
            writes.push_back(call);
    EXPECT_EQ(writes, c.writes);
    const dravik::TaskListRecord& now = m_server.records[100012];
    EXPECT_EQ(now.name, QString::fromLatin1(c.serverName));
    EXPECT_EQ(now.taskNumber, QString::number(c.serverTaskNo));
    EXPECT_EQ(g_taskList.at(0).m_strName, QString::fromLatin1(c.planName));
    // What this session did not change is the server's as it was.
    EXPECT_EQ(now.flags, before.flags);
    EXPECT_EQ(now.cost, before.cost);
    EXPECT_EQ(now.plannedStart, before.plannedStart);

    // A second save has nothing left to write.
    m_server.calls.clear();
    EXPECT_EQ(savePlan(), Outcome::Saved);
    EXPECT_TRUE(m_server.callsOf("ModifyRecord").empty());
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanSaveOneSide,
    testing::Values(OneSideCase{ "Unchanged", [](CTaskRecord&, dravik::TaskListRecord&) {}, {}, "Build", "Build", 2 },
        OneSideCase{ "RenamedHere",
            [](CTaskRecord& mine, dravik::TaskListRecord&) { mine.m_strName = QStringLiteral("Build it"); },
            { "ModifyRecord 100012" }, "Build it", "Build it", 2 },
        OneSideCase{ "RenamedThere",
            [](CTaskRecord&, dravik::TaskListRecord& theirs) { theirs.name = QStringLiteral("Build by zoe"); }, {},
            "Build by zoe", "Build by zoe", 2 },
        OneSideCase{ "RenamedAlikeOnBothSides",
            [](CTaskRecord& mine, dravik::TaskListRecord& theirs) {
                mine.m_strName = theirs.name = QStringLiteral("Build it");
            },
            {}, "Build it", "Build it", 2 },
        // A task moved down by a row inserted above it: its new number is this session's to write, the
        // name the other session gave it is the server's to keep.
        OneSideCase{ "MovedDownHereRenamedThere",
            [](CTaskRecord& mine, dravik::TaskListRecord& theirs) {
                mine.m_nTaskNo = mine.m_nRow = 3;
                theirs.name = QStringLiteral("Build by zoe");
            },
            { "ModifyRecord 100012" }, "Build by zoe", "Build by zoe", 3 }),
    [](const testing::TestParamInfo<OneSideCase>& info) { return std::string(info.param.name); });

TEST_F(PlanSaveTest, AnOwnerWhoseAssignmentFailedIsSentAgainAndAClearedOwnerOnlyRewritesTheRecord)
{
    CTaskRecord t1 = Task(1, "Plan", 100011, "ann");
    seed(t1);
    t1.m_strOwner = QStringLiteral("bob");
    CTaskRecord t2 = Task(2, "Build", 100012, "cid");
    seed(t2);
    t2.m_strOwner.clear();
    t2.m_assignments.clear();
    g_taskList.append(t1);
    g_taskList.append(t2);
    m_server.fail = [](const std::string& member, int) -> std::optional<int> {
        return member == "AssignSolver" ? std::optional<int>(-3) : std::nullopt;
    };

    EXPECT_EQ(savePlan(), Outcome::Incomplete);
    EXPECT_EQ(plan(1).m_baseFields.text(SavedField::Owner), QStringLiteral("ann"));
    EXPECT_THAT(m_server.callsOf("ModifyRecord"), ElementsAre("ModifyRecord 100012"));
    EXPECT_EQ(m_server.records[100012].owner, QString());
    EXPECT_EQ(plan(2).m_baseFields.text(SavedField::Owner), QString());

    m_server.fail = nullptr;
    m_server.calls.clear();
    EXPECT_EQ(savePlan(), Outcome::Saved);
    EXPECT_THAT(m_server.callsOf("AssignSolver"), ElementsAre("AssignSolver 100011"));
    EXPECT_TRUE(m_server.callsOf("ModifyRecord").empty());
    EXPECT_EQ(m_server.records[100011].owner, QStringLiteral("bob"));
    EXPECT_EQ(plan(1).m_baseFields.text(SavedField::Owner), QStringLiteral("bob"));
}

// One save per step: the person the task names then, whether the assignment is sent, and whom the
// server names afterwards.
struct PersonStep {
    const char* person;
    bool sent;
    const char* onServer;
};

struct PersonCase {
    std::string name;
    bool reviewer; // else the owner
    const char* loaded; // the task's person as loaded
    const char* onServer; // the server's person at the first save (another user may have changed it)
    bool renamed; // the record is rewritten too
    std::vector<PersonStep> steps;
};

void PrintTo(const PersonCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlanSavePeople : public PlanSaveTest, public testing::WithParamInterface<PersonCase> {
protected:
    QString& person(CTaskRecord& t) const { return GetParam().reviewer ? t.m_strReviewer : t.m_strOwner; }
    QString& person(dravik::TaskListRecord& r) const { return GetParam().reviewer ? r.reviewer : r.owner; }
};

TEST_P(PlanSavePeople, OnlyAPersonChangedSinceLoadingIsSent)
{
    const PersonCase& c = GetParam();
    const std::string member = c.reviewer ? "AssignVerifier" : "AssignSolver";
    CTaskRecord t = Task(1, "Plan", 100011);
    person(t) = QString::fromLatin1(c.loaded);
    t = asBase(t);
    seed(t);
    person(m_server.records[100011]) = QString::fromLatin1(c.onServer);
    g_taskList.append(t);

    int save = 0;
    for (const PersonStep& step : c.steps) {
        SCOPED_TRACE(testing::Message() << "commit " << ++save);
        {
            const dravik::CTaskList::TaskEdit task = g_taskList.edit(g_taskList.indexOfTaskNo(1));
            person(*task) = QString::fromLatin1(step.person);
            if (c.renamed)
                task->m_strName = QStringLiteral("Plan %1").arg(save);
        }
        m_server.calls.clear();
        // Renamed here while another session changed the person: nothing conflicts, so nothing is
        // asked, and writing the name leaves their person as it is.
        m_prompt.clear();
        EXPECT_EQ(savePlan(), Outcome::Saved);
        EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
        EXPECT_EQ(m_server.callsOf(member).size(), step.sent ? 1u : 0u);
        EXPECT_EQ(m_server.callsOf("ModifyRecord").size(), c.renamed ? 1u : 0u);
        EXPECT_EQ(person(m_server.records[100011]), QString::fromLatin1(step.onServer));
    }
}

std::vector<PersonCase> personCases()
{
    std::vector<PersonCase> cases;
    for (bool reviewer : { false, true }) {
        const std::string who = reviewer ? "Reviewer" : "Owner";
        const std::vector<PersonCase> forOne = {
            { "UnchangedWhileTheServerHasAnother", reviewer, "ann", "zed", false, { { "ann", false, "zed" } } },
            { "UnchangedInARewrittenRecord", reviewer, "ann", "zed", true, { { "ann", false, "zed" } } },
            { "UnchangedAndEmpty", reviewer, "", "zed", false, { { "", false, "zed" } } },
            { "Changed", reviewer, "ann", "ann", false, { { "bob", true, "bob" } } },
            { "ChangedThenBack", reviewer, "ann", "ann", false, { { "bob", true, "bob" }, { "ann", true, "ann" } } },
            { "ChangedThenLeft", reviewer, "ann", "ann", false, { { "bob", true, "bob" }, { "bob", false, "bob" } } },
        };
        for (PersonCase c : forOne) {
            c.name = who + c.name;
            cases.push_back(c);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanSavePeople, testing::ValuesIn(personCases()),
    [](const testing::TestParamInfo<PersonCase>& info) { return info.param.name; });

TEST_F(PlanSaveTest, AFailedCallLeavesThePlanUnsavedAndIsToldOnce)
{
    for (int no = 1; no <= 3; ++no) {
        CTaskRecord t = Task(no, QStringLiteral("Task %1").arg(no), 100010 + no);
        seed(t);
        t.m_tPlannedEnd = day(20);
        t.m_tReminder = day(19);
        g_taskList.append(t);
    }
    m_server.fail = [](const std::string& member, int reportNo) -> std::optional<int> {
        return member == "SetReminder" && reportNo != 100012 ? std::optional<int>(-3) : std::nullopt;
    };

    EXPECT_EQ(savePlan(), Outcome::Incomplete);
    // Every task is still written; the user hears of both failures in one box.
    EXPECT_THAT(m_server.callsOf("ModifyRecord"),
        ElementsAre("ModifyRecord 100011", "ModifyRecord 100012", "ModifyRecord 100013"));
    EXPECT_EQ(m_server.records[100013].plannedEnd, dravik::TaskRecordPacker::recordTime(day(20)));
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    const std::string text = m_prompt.messages()[0].text.toStdString();
    EXPECT_THAT(text, HasSubstr("Task 1 \"Task 1\": the reminder could not be set"));
    EXPECT_THAT(text, HasSubstr("Task 3 \"Task 3\": the reminder could not be set"));
    EXPECT_EQ(text.find("Task 2"), std::string::npos);
    EXPECT_EQ(m_prompt.messages()[0].icon, dravik::PromptIcon::Warning);
}

TEST_F(PlanSaveTest, ProjectInformationThatIsNotStoredStaysModified)
{
    g_taskList.append(Task(1, "Plan", 100011));
    seed(plan(1));
    dravik::g_projectInfo.modified = true;
    m_server.fail = [](const std::string& member, int reportNo) -> std::optional<int> {
        return member == "WriteReportInfo" && reportNo == 100004 ? std::optional<int>(-3) : std::nullopt;
    };

    EXPECT_EQ(savePlan(), Outcome::Incomplete);
    EXPECT_TRUE(dravik::g_projectInfo.modified);
    // The lock is let go all the same; the user hears of the failure once.
    EXPECT_EQ(m_server.calls.back(), "UnlockUserUpdate");
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_THAT(m_prompt.messages()[0].text.toStdString(), HasSubstr("The project information could not be saved"));
    EXPECT_EQ(m_prompt.messages()[0].icon, dravik::PromptIcon::Warning);

    // The next save writes it again.
    m_server.fail = nullptr;
    EXPECT_EQ(savePlan(), Outcome::Saved);
    EXPECT_FALSE(dravik::g_projectInfo.modified);
    EXPECT_THAT(
        m_server.callsOf("WriteReportInfo 100004"), ElementsAre("WriteReportInfo 100004", "WriteReportInfo 100004"));
}

// Each of the three reads of the server's plan: its records, its links, its resource assignments.
TEST_F(PlanSaveTest, UnreadableServerPlanStopsBeforeAnyWriteNamingWhatCouldNotBeRead)
{
    struct Case {
        const char* member;
        int reportNo; // -1: a call on no record
        int code;
        const char* what;
    };
    const Case cases[] = {
        { "ListReports", -1, -13, "data" },
        { "GetPredecessorList", -1, -13, "the predecessor links" },
        { "ReadReportDetails", 100003, -2, "the resource assignments" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        g_taskList.Clear();
        m_server.calls.clear();
        m_prompt.clear();
        g_taskList.append(Task(1, "Plan", 100011));
        m_server.fail = [c](const std::string& member, int reportNo) -> std::optional<int> {
            return member == c.member && reportNo == c.reportNo ? std::optional<int>(c.code) : std::nullopt;
        };
        EXPECT_EQ(savePlan(), Outcome::Stopped);
        EXPECT_EQ(m_server.calls.back(), "UnlockUserUpdate");
        EXPECT_TRUE(std::none_of(m_server.calls.begin(), m_server.calls.end(),
            [](const std::string& call) { return call.rfind("Write", 0) == 0 || call.rfind("Modify", 0) == 0; }));
        EXPECT_EQ(m_prompt.texts(),
            QStringList{ QStringLiteral("The plan could not be saved.\nCould not get %1 from the server '127.0.0.1', "
                                        "error returned is '%2'")
                             .arg(QLatin1String(c.what))
                             .arg(c.code) });
    }
}

// Every box the save shows waits with no lock held, so nobody else is kept out while the user reads
// it: a failed read, a date no record can carry, a resource the server no longer lists, a question
// about another session's change, a call that failed.
TEST_F(PlanSaveTest, NoBoxOfTheSaveWaitsUnderTheLock)
{
    struct Case {
        const char* name;
        std::function<void(plantest::FakePlanServer&, CTaskRecord&)> arrange;
        Outcome outcome;
    };
    const Case cases[] = {
        { "a failed read",
            [](plantest::FakePlanServer& server, CTaskRecord&) {
                server.fail = [](const std::string& member, int) {
                    return member == "GetPredecessorList" ? std::optional<int>(-13) : std::nullopt;
                };
            },
            Outcome::Stopped },
        { "a date no record carries",
            [](plantest::FakePlanServer&, CTaskRecord& task) {
                task.m_tPlannedEnd = QDateTime(QDate(2040, 8, 3), QTime(0, 0));
            },
            Outcome::Stopped },
        { "a resource no longer listed",
            [](plantest::FakePlanServer& server, CTaskRecord& task) {
                dravik::CResourceRecord listed;
                listed.id = listed.name = QStringLiteral("R1");
                listed.type = QStringLiteral("Team Member");
                listed.cost = QStringLiteral("10");
                server.texts[100002][0] = dravik::formatResourceText({ listed });
                task.m_assignments.push_back({ QStringLiteral("gone"), 1, 10.0, false });
            },
            Outcome::Saved },
        { "another session's change",
            [](plantest::FakePlanServer& server, CTaskRecord& task) {
                server.records[100011].name = QStringLiteral("Plan by zoe");
                task.m_strName = QStringLiteral("Plan it");
            },
            Outcome::Saved },
        { "a failed write",
            [](plantest::FakePlanServer& server, CTaskRecord& task) {
                server.fail = [](const std::string& member, int) {
                    return member == "ModifyRecord" ? std::optional<int>(-2) : std::nullopt;
                };
                task.m_strName = QStringLiteral("Plan it");
            },
            Outcome::Incomplete },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_taskList.Clear();
        m_server.calls.clear();
        m_server.fail = nullptr;
        m_server.texts[100002] = {};
        m_prompt.clear();
        CTaskRecord task = Task(1, "Plan", 100011);
        seed(task);
        c.arrange(m_server, task);
        g_taskList.append(task);
        m_prompt.answer(dravik::PromptAnswer::No);
        int boxes = 0;
        m_prompt.onMessage([&](const testsupport::ScriptedPrompt::Message& box) {
            ++boxes;
            const auto count
                = [&](const char* call) { return std::count(m_server.calls.begin(), m_server.calls.end(), call); };
            EXPECT_EQ(count("LockUserUpdate"), count("UnlockUserUpdate")) << box.text.toStdString();
        });
        EXPECT_EQ(savePlan(), c.outcome);
        EXPECT_GE(boxes, 1);
        m_prompt.onMessage({});
    }
}

// The save's progress shows before the plan is checked and the server's plan read, and every box the
// save shows comes with the progress out of its way: a question about another session's change, a
// failed read, a character the server cannot keep.
TEST_F(PlanSaveTest, TheProgressShowsBeforeTheFirstReadAndStepsAsideForEveryBox)
{
    planstoretest::JournalPrompt journal(m_server.calls, m_prompt);
    const dravik::PromptScope scope(journal);
    const auto save = [this] {
        planstoretest::JournalProgress progress(m_server.calls);
        PlanSave planSave(openProject(), session());
        planSave.setProgress(&progress);
        const Outcome outcome = planSave.run();
        std::vector<std::string> seen;
        for (const std::string& entry : m_server.calls)
            if (entry.starts_with("progress") || entry == "box" || entry == "ListReports")
                seen.push_back(entry);
        m_server.calls.clear();
        return std::make_pair(outcome, seen);
    };

    CTaskRecord t1 = Task(1, "Plan", 100011);
    seed(t1);
    dravik::TaskListRecord& theirs = m_server.records[100011];
    theirs.savedBy = QStringLiteral("zoe");
    theirs.secondTime = 1700000600;
    theirs.name = QStringLiteral("Plan by zoe");
    t1.m_strName = QStringLiteral("Plan it");
    g_taskList.append(t1);
    m_prompt.answer(dravik::PromptAnswer::No);
    EXPECT_EQ(save(),
        std::make_pair(Outcome::Saved,
            std::vector<std::string>{ "progress up: Saving Plan", "ListReports", "progress aside", "box",
                "progress back", "ListReports", "progress stage: Saving Plan", "progress closed" }));
    EXPECT_EQ(m_prompt.messages().size(), 1u);

    g_taskList.edit(0)->m_strName = QStringLiteral("Plan again");
    m_server.fail = [](const std::string& member, int) -> std::optional<int> {
        return member == "ListReports" ? std::optional<int>(-13) : std::nullopt;
    };
    EXPECT_EQ(save(),
        std::make_pair(Outcome::Stopped,
            std::vector<std::string>{ "progress up: Saving Plan", "ListReports", "progress aside", "box",
                "progress back", "progress closed" }));

    m_server.fail = {};
    g_taskList.edit(0)->m_strName = QStringLiteral("Plan \u2713");
    m_prompt.answer(dravik::PromptAnswer::No);
    EXPECT_EQ(save(),
        std::make_pair(Outcome::Declined,
            std::vector<std::string>{
                "progress up: Saving Plan", "progress aside", "box", "progress back", "progress closed" }));
}

struct RoleCase {
    const char* name;
    int role;
    bool leadersMayModify;
    bool saves;
};

void PrintTo(const RoleCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlanSaveRights : public PlanSaveTest, public testing::WithParamInterface<RoleCase> { };

TEST_P(PlanSaveRights, WhoMayChangeThePlan)
{
    const RoleCase& c = GetParam();
    session().userRole = c.role;
    openProject().setUserRight(0, c.leadersMayModify);
    g_taskList.append(Task(1, "Plan", -1));
    EXPECT_EQ(savePlan(), c.saves ? Outcome::Saved : Outcome::Refused);
    EXPECT_EQ(m_server.calls.empty(), !c.saves);
    if (!c.saves) {
        EXPECT_EQ(m_prompt.messages().size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Roles, PlanSaveRights,
    testing::Values(RoleCase{ "Administrator", 16, false, true }, RoleCase{ "Manager", 9, false, true },
        RoleCase{ "LeaderWithRight", 8, true, true }, RoleCase{ "LeaderWithoutRight", 8, false, false },
        RoleCase{ "TeamMember", 3, true, false }, RoleCase{ "NotLoggedIn", 0, true, false }),
    [](const testing::TestParamInfo<RoleCase>& info) { return std::string(info.param.name); });

// Which reminder slot of the server's record each user type compares with its task's reminder.
struct ReminderCase {
    const char* name;
    int role;
    int slot; // -1: none
};

void PrintTo(const ReminderCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlanSaveReminders : public PlanSaveTest, public testing::WithParamInterface<ReminderCase> { };

TEST_P(PlanSaveReminders, SlotOfTheUserType)
{
    const ReminderCase& c = GetParam();
    session().userRole = c.role;
    CTaskRecord task = Task(1, "Plan", 100011);
    task.m_tReminder = QDateTime::fromSecsSinceEpoch(5000);
    for (int differing = 0; differing < 5; ++differing) {
        dravik::TaskListRecord stored = packed(task);
        stored.reminderTimes = { 5000, 5000, 5000, 5000, 5000 };
        stored.reminderTimes[std::size_t(differing)] = 7000;
        PlanSave planSave(dravik::openProject(), dravik::session());
        planSave.setServerRecords({ stored });
        dravik::TaskListRecord record = packed(task);
        EXPECT_EQ(
            planSave.CompareWithServerRecord(record), differing == c.slot ? int(dravik::TaskFieldChange::Reminder) : 0)
            << "slot " << differing;
    }
}

INSTANTIATE_TEST_SUITE_P(Roles, PlanSaveReminders,
    testing::Values(ReminderCase{ "Manager244", 9, 4 }, ReminderCase{ "Leader240", 8, 3 },
        ReminderCase{ "TeamMember232", 3, 1 }, ReminderCase{ "AdministratorNone", 16, -1 }),
    [](const testing::TestParamInfo<ReminderCase>& info) { return std::string(info.param.name); });

TEST_F(PlanSaveTest, AnAdministratorSendsNoReminderForAStoredTask)
{
    session().userRole = dravik::Session::kAdministrator;
    CTaskRecord t = Task(1, "Plan", 100011);
    seed(t);
    t.m_tReminder = day(9);
    g_taskList.append(t);
    EXPECT_EQ(savePlan(), Outcome::Saved);
    EXPECT_TRUE(m_server.callsOf("SetReminder").empty());
}

class RecordingRiskStep final : public dravik::RiskLogStep {
public:
    void run(const dravik::PlanSaveChanges& changes) override { runs.push_back(changes); }
    std::vector<dravik::PlanSaveChanges> runs;
};

TEST_F(PlanSaveTest, WithABaselineTheChangesGoToTheRiskStep)
{
    openProject().setBaselineSaved(true);
    CTaskRecord t1 = Task(1, "Plan", 100011);
    CTaskRecord t2 = Task(2, "Gone", 100012);
    seed(t1);
    seed(t2);
    t1.m_tPlannedEnd = day(9);
    g_taskList.append(t1);
    g_taskList.append(Task(3, "New", -1));
    openProject().deletedReports() = { 100012 };

    RecordingRiskStep step;
    PlanSave planSave(dravik::openProject(), dravik::session());
    planSave.setRiskLogStep(&step);
    EXPECT_EQ(planSave.run(), Outcome::Saved);
    ASSERT_EQ(step.runs.size(), 1u);
    const dravik::PlanSaveChanges& c = step.runs[0];
    ASSERT_EQ(c.changes.size(), 2);
    EXPECT_EQ(c.changes[0].taskNo, 1);
    EXPECT_EQ(c.changes[0].kind, dravik::PlanChangeEntry::kChanged);
    EXPECT_TRUE(c.changes[0].endChanged);
    EXPECT_FALSE(c.changes[0].startChanged);
    EXPECT_EQ(c.changes[0].oldEnd, day(2));
    EXPECT_EQ(c.changes[0].newEnd, day(9));
    EXPECT_EQ(c.changes[1].taskNo, 3);
    EXPECT_EQ(c.changes[1].kind, dravik::PlanChangeEntry::kNew);
    EXPECT_EQ(c.deleted, (QList<dravik::DeletedTaskEntry>{ { 2, QStringLiteral("Gone") } }));
    EXPECT_EQ(c.oldEnd, day(3));
    EXPECT_EQ(c.newEnd, day(9));
}

// An undated task is no date on either side: the project's start and end are those of its dated tasks
// before the save as after it, so a save that moved only an end says the start stayed.
TEST_F(PlanSaveTest, AnUndatedTaskMovesNeitherTheOldNorTheNewProjectDates)
{
    openProject().setBaselineSaved(true);
    CTaskRecord dated = Task(1, "Plan", 100011);
    CTaskRecord undated = Task(2, "Someday", 100012);
    undated.m_tPlannedStart = undated.m_tPlannedEnd = QDateTime();
    seed(dated);
    seed(undated);
    dated.m_tPlannedEnd = day(9);
    g_taskList.append(dated);
    g_taskList.append(undated);

    RecordingRiskStep step;
    PlanSave planSave(dravik::openProject(), dravik::session());
    planSave.setRiskLogStep(&step);
    EXPECT_EQ(planSave.run(), Outcome::Saved);
    ASSERT_EQ(step.runs.size(), 1u);
    EXPECT_EQ(step.runs[0].oldStart, day(1));
    EXPECT_EQ(step.runs[0].newStart, day(1));
    EXPECT_EQ(step.runs[0].oldEnd, day(2));
    EXPECT_EQ(step.runs[0].newEnd, day(9));
}

} // namespace
