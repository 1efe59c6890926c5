/*
 * Runs the code that loads and saves the reserved records 100001 to 100006 against a fake server
 * whose whole state the test holds. A test puts stored texts into that state or sets the result
 * that reads, writes or locks will give, then calls the program's functions. It judges them by the
 * writes, lock calls and statuses the fake noted, by the messages that reached the scripted
 * prompt, and by reading the record back. Project info and the task list pass through the globals
 * g_projectInfo and g_taskList, so a test must fill these before the call that uses them.
 */
#include "core/model/open_project.h"
#include "core/model/record_read_state.h"
#include "core/model/assignment_record.h"
#include "core/model/phase_record.h"
#include "core/model/project_info_record.h"
#include "core/model/resource_record.h"
#include "core/model/risk_record.h"
#include "core/server/server_error.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "core/model/user_rights_record.h"
#include "core/text/user_rights_text.h"
#include "tests/support/private_data_home.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"

#include "tests/core/server/texts_fake_ombrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace dravik {
namespace {

using texts_fake::Write;

// GoogleTest builds a new fixture for each test, so stored texts, noted writes and messages start
// afresh. The order of the members matters: m_registration is built from m_state and m_promptScope
// from m_prompt, and since members are destroyed in reverse, each goes before the object it was
// built from.
class ReservedRecordsTest : public ::testing::Test {
protected:
    // The functions under test take no project or user as arguments; these come from the session.
    // The tests count on "P1" to match the project list and on "ann" as the user noted in the risk
    // log.
    void SetUp() override
    {
        session().serverHost = QStringLiteral("127.0.0.1");
        session().serverPort = 6900;
        session().project = QStringLiteral("P1");
        session().userId = QStringLiteral("ann");
        session().password = QStringLiteral("pw");
    }

    // Fields 0, 1 and 2 are the texts a write calls rep, res and ver. The reference serves both
    // ways: to plant a stored text before a call and to look at what a save left there.
    std::string& text(int record, int field) { return m_state.records[record][static_cast<size_t>(field)]; }
    // Needs at least one write before it, since back() on an empty list is undefined.
    const Write& lastWrite() const { return m_state.writes.back(); }

    // What an append keeps for a later turn stays with the test.
    testsupport::PrivateDataHome m_dataHome;
    texts_fake::State m_state;
    texts_fake::Registration m_registration{ m_state };
    testsupport::ScriptedPrompt m_prompt;
    PromptScope m_promptScope{ m_prompt };
    testsupport::ProgramStateGuard m_programState;
};

TEST_F(ReservedRecordsTest, WritersSendAllThreeTextsWithTheirMasksAndFillers)
{
    WriteBaselineFlag(true);
    EXPECT_TRUE(SaveResourceAssignments({ { 100012, "R7", 2, 12.5, true } }));
    EXPECT_TRUE(SaveProjectInfo());
    int result = 0;
    EXPECT_TRUE(SaveProjectInfoDocument(QString(), QStringLiteral("{\\rtf1 doc}"), result));
    // Here -406 is the result of a write that went through: the text is among the expected writes,
    // and SavePhaseDatabase returns true with the same number.
    EXPECT_EQ(SaveRiskDatabase({}, {}), -406);
    EXPECT_TRUE(SavePhaseDatabase({}, {}, QStringLiteral("notes"), result));
    EXPECT_EQ(result, -406);

    // Each row is record, mask, rep, res and ver. The mask adds up 1 for rep, 2 for res and 4 for
    // ver, so the phases' 3 stores the list and the notes in one write. Texts outside the mask are
    // only fillers: empty for 100001 and 100003, a single space for 100004 to 100006.
    const std::vector<std::tuple<int, int, std::string, std::string, std::string>> expected{
        { 100001, 4, "", "", "y" },
        { 100003, 1, "<RES>\n100012,R7,2,12.500,y\n<RES_END>\n", "", "" },
        { 100004, 1, ProjectInfoText::format(g_projectInfo).toStdString(), " ", " " },
        { 100004, 2, " ", "{\\rtf1 doc}", " " },
        { 100005, 1, "<RISK_DB>\n<ENDRISK_DB>\n", " ", " " },
        { 100006, 3, "<PHASE_DB>\n<ENDPHASE_DB>\n", "notes", " " },
    };
    // Stops the test on a wrong count, because the loop below indexes the writes by the expected
    // rows.
    ASSERT_EQ(m_state.writes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Write& w = m_state.writes[i];
        EXPECT_EQ(std::tie(w.reportNo, w.writeIn, w.rep, w.res, w.ver),
            std::tie(std::get<0>(expected[i]), std::get<1>(expected[i]), std::get<2>(expected[i]),
                std::get<3>(expected[i]), std::get<4>(expected[i])))
            << "write " << i;
    }
    // One fresh object per call, Port before Host each time.
    EXPECT_EQ(m_state.puts.size(), size_t(2 * m_state.objects.created));
    EXPECT_EQ(m_state.puts[0], IOmbrix7::kPort);
    EXPECT_EQ(m_state.puts[1], IOmbrix7::kHost);
    EXPECT_TRUE(openProject().baselineSaved());
    EXPECT_TRUE(m_prompt.messages().empty());
}

// A value the text can't carry never reaches the server, whichever writer is asked to store it.
TEST_F(ReservedRecordsTest, WritersSendNothingThatWouldNotReadBack)
{
    CRiskRecord risk;
    risk.id = 1;
    risk.name = QStringLiteral("Flood");
    // The end tag stands inside the value, where a reader could take it for the end of the record
    // and lose "Pumps". The phase and the project name below hold such a tag too.
    risk.contingencyPlan = QStringLiteral("Sandbags\r\n<ENDRISK>\r\nPumps");
    // The refusal is made on this side, so the result is the local failure code and not one from
    // the server.
    EXPECT_EQ(SaveRiskDatabase({}, { risk }), ombrix::kLocalFailure);
    int result = 0;
    EXPECT_FALSE(SavePhaseDatabase(
        {}, { PhaseRecord{ 1, QStringLiteral("Build <ENDPHASE>"), QString(), {} } }, QStringLiteral("notes"), result));
    EXPECT_EQ(result, ombrix::kLocalFailure);
    g_projectInfo.name = QStringLiteral("Shop<[NAME_END]>");
    EXPECT_FALSE(SaveProjectInfo(&result));
    EXPECT_EQ(result, ombrix::kLocalFailure);
    EXPECT_TRUE(std::none_of(m_state.writes.begin(), m_state.writes.end(),
        [](const Write& w) { return w.reportNo >= 100004 && w.reportNo <= 100006; }));
}

TEST_F(ReservedRecordsTest, RightsAndBaselineFlagFromRecord100001)
{
    // One letter for each right, in order: y reads as true and n as false. The baseline flag is a
    // text of its own in the same record.
    text(100001, 1) = "ynynynyn";
    text(100001, 2) = "y";
    LoadUserRights();
    EXPECT_EQ(openProject().userRights(), (std::array<bool, 8>{ true, false, true, false, true, false, true, false }));
    EXPECT_TRUE(ReadBaselineFlag());

    m_state.readResult = -2;
    // Without this the rights loaded above would still be there, and the check could not tell
    // defaults set by the failed load from rights left alone. The stored "y" is untouched too, yet
    // the flag must read as false.
    openProject().setUserRights(UserRights{}); // cleared
    LoadUserRights();
    EXPECT_EQ(openProject().userRights(), UserRightsText::defaults());
    EXPECT_FALSE(ReadBaselineFlag());
}

TEST_F(ReservedRecordsTest, ARefusedBaselineWriteKeepsTheFlag)
{
    m_state.writeResult = -1511;
    // The flag in the open project may change only after the server took the write. A refusal is
    // silent here, while the same -1511 on an assignment save shows a message.
    WriteBaselineFlag(true);
    EXPECT_FALSE(openProject().baselineSaved());
    EXPECT_TRUE(m_prompt.messages().empty());
}

TEST_F(ReservedRecordsTest, BaselineProjectFoundInAnyLetterCase)
{
    ProjectDetailsRecord p;
    p.projectId = QStringLiteral("P1");
    m_state.projects = { p };
    // The list holds a project, but not the one looked for, so the answer may not rest on the list
    // merely having entries.
    EXPECT_FALSE(HasBaselineProject());
    p.projectId = QStringLiteral("bAsElInE");
    m_state.projects.append(p);
    EXPECT_TRUE(HasBaselineProject());
}

TEST_F(ReservedRecordsTest, AFailedReadIsAFailureWithItsReasonNeverAnEmptyList)
{
    // Both lists are stored and read once with success. The texts stay in place when reads start
    // to fail, so an empty result further down comes from the failure and not from missing data.
    text(100002, 0) = formatResourceText({ { "R1", "Ann", "Team Member", "8", "1", "", true, false } }).toStdString();
    text(100003, 0) = "<RES>\n100012,R7,2,12.500,y\n<RES_END>\n";
    EXPECT_EQ(GetResourceList().value().size(), 1);
    EXPECT_EQ(GetResourceAssignments().size(), 1);

    m_state.readResult = -1200;
    const QString reason = CServerError::message(-1200);
    // Takes any read type, as each function returns a result around a different value. A failure
    // must carry both the server's code and the message made from that code.
    const auto failed = [&](const auto& read) { return !read.ok() && read.reason() == reason && read.code() == -1200; };
    EXPECT_TRUE(failed(GetResourceList()));
    EXPECT_TRUE(failed(GetResourceCostTables()));
    EXPECT_TRUE(failed(readResourceListAndCosts()));
    EXPECT_TRUE(failed(GetRiskDatabase()));
    EXPECT_TRUE(failed(GetRiskLog()));
    EXPECT_TRUE(failed(GetPhaseDatabase()));
    EXPECT_TRUE(failed(GetProjectInfoDocument()));
    // What only shows or prices resources still gets an empty list.
    EXPECT_TRUE(GetMaterialResources().isEmpty());
    EXPECT_TRUE(LoadResourceRates().isEmpty());
    EXPECT_TRUE(GetResourceAssignments().isEmpty());
    EXPECT_TRUE(m_prompt.messages().empty());
}

TEST_F(ReservedRecordsTest, OnlyALockedAssignmentSaveIsTold)
{
    m_state.writeResult = -1200;
    // Both saves fail; only the code differs. The prompt's count runs on through the test, so the
    // 1 at the end belongs to the second save.
    EXPECT_FALSE(SaveResourceAssignments({}));
    EXPECT_TRUE(m_prompt.messages().empty());
    m_state.writeResult = -1511;
    EXPECT_FALSE(SaveResourceAssignments({}));
    EXPECT_EQ(m_prompt.messages().size(), 1u); // the lock holder's question goes through its own call
}

TEST_F(ReservedRecordsTest, RiskLogEventsAreAppendedAfterTheLastOne)
{
    RiskLogTaskChange change;
    change.taskNo = 4;
    change.name = QStringLiteral("Pour");
    change.resourcesBefore = QStringLiteral("R1,");
    const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1046476800);
    const QDateTime t1 = QDateTime::fromSecsSinceEpoch(1049155200);

    text(100005, 1) = "";
    // The first event carries a changed task and the second, in the other list, a task number and
    // name, which comes back below marked as deleted.
    ASSERT_TRUE(AppendRiskLog({ change }, {}, t0, t0, t0, t1, 10.0, 12.5, QStringLiteral("Rain")).stored());
    ASSERT_TRUE(AppendRiskLog({}, { { 9, "Old" } }, t0, t0, t1, t1, 12.5, 12.5, QStringLiteral("Strike")).stored());
    // Mask 2 stores the log alone. The risks themselves are rep of the same record, so the space
    // sent there is a filler and must not replace them.
    EXPECT_EQ(lastWrite().writeIn, 2);
    EXPECT_EQ(lastWrite().rep, " ");
    EXPECT_EQ(lastWrite().ver, " ");
    // Each append read and wrote the log under the project's update lock, and gave it back.
    using Q = IQuorvex2;
    EXPECT_EQ(m_state.lockCalls,
        (std::vector<int>{ Q::kLockUserUpdate, Q::kUnlockUserUpdate, Q::kLockUserUpdate, Q::kUnlockUserUpdate }));
    EXPECT_TRUE(m_prompt.messages().empty());

    const auto events = GetRiskLog().value();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].risks, QStringLiteral("Rain"));
    EXPECT_EQ(events[0].user, QStringLiteral("ann"));
    EXPECT_EQ(events[0].changes.size(), 1);
    EXPECT_EQ(events[1].risks, QStringLiteral("Strike"));
    EXPECT_TRUE(events[1].changes.at(0).deleted);
    // The append takes no time for the event itself but notes the current one. Five seconds either
    // way leave room for a slow run.
    EXPECT_LE(qAbs(events[1].time.secsTo(QDateTime::currentDateTime())), 5);
}

TEST_F(ReservedRecordsTest, ARiskLogThatLostItsEndTagIsRepairedWithoutLosingIt)
{
    // The log's opening tag and one whole event are there, but nothing closes the log after the
    // event.
    const std::string damaged = "<RISKLOG_DB>\n<RISK>\n<1,bob,0,0,0,0,1.000,2.000,Rain>\n<ENDRISK>\n";
    text(100005, 1) = damaged;
    const RiskLogAppendOutcome appended = AppendRiskLog({}, {}, {}, {}, {}, {}, 0, 0, QStringLiteral("Flood"));
    EXPECT_TRUE(appended.stored());
    EXPECT_TRUE(appended.repaired);
    // The repair may only add: the new text must begin with the damaged one, byte for byte.
    // Reading it back then gives two events, the old "Rain" and the new "Flood".
    EXPECT_EQ(text(100005, 1).substr(0, damaged.size()), damaged);
    const auto events = GetRiskLog().value();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[1].risks, QStringLiteral("Flood"));
    // Forgets the write of the repaired log, so that the empty list checked below speaks for the
    // failed read alone.
    m_state.writes.clear();

    // Nor is anything written when the stored log can't be read: the event waits for a later turn.
    text(100005, 1) = "";
    m_state.readResult = -3;
    const RiskLogAppendOutcome unread = AppendRiskLog({}, {}, {}, {}, {}, {}, 0, 0, QStringLiteral("Hail"));
    EXPECT_EQ(unread.kind, RiskLogAppendOutcome::Kind::Kept);
    EXPECT_EQ(unread.reason, RiskLogAppendOutcome::Reason::Failed);
    // Only "Hail" waits, since "Flood" was stored above.
    EXPECT_EQ(unread.pending, 1);
    EXPECT_TRUE(m_state.writes.empty());
    EXPECT_TRUE(m_prompt.messages().empty());
}

// Another user holds the project for longer than the append waits: nothing is written and nothing shown;
// the event is kept, and its caller's box says that it waits, and why. Once the project is free, the next
// turn writes it, and a turn after that writes nothing more.
TEST_F(ReservedRecordsTest, ARiskLogAppendRefusedByTheLockIsKeptForTheNextTurn)
{
    // The wait is a setting outside the fixture, so it is kept here and put back straight after
    // the append, before any check can fail. The 200 ms keep the test from sitting through the
    // usual wait.
    const std::chrono::milliseconds wait = riskLogLockWait();
    setRiskLogLockWait(std::chrono::milliseconds(200));
    m_state.lockResult = ombrix::kProjectLocked;
    const RiskLogAppendOutcome appended = AppendRiskLog({}, {}, {}, {}, {}, {}, 0, 0, QStringLiteral("Flood"));
    setRiskLogLockWait(wait);
    EXPECT_EQ(appended.kind, RiskLogAppendOutcome::Kind::Kept);
    EXPECT_EQ(appended.reason, RiskLogAppendOutcome::Reason::HeldByOther);
    EXPECT_TRUE(m_state.writes.empty());
    EXPECT_TRUE(m_prompt.messages().empty());
    EXPECT_EQ(riskLogWaitingText(appended),
        QStringLiteral("Another user is updating the project.\n\n1 change waits to be recorded in the risk log. It "
                       "is kept on this PC and recorded at your next save or sign-in."));

    m_state.lockResult = ombrix::kServerOk;
    // Needs no event handed in: it writes what the refused append kept. After it nothing is
    // pending, so the waiting text is empty.
    const RiskLogAppendOutcome next = appendKeptRiskLogEvents();
    EXPECT_EQ(next.kind, RiskLogAppendOutcome::Kind::Stored);
    EXPECT_EQ(next.pending, 0);
    EXPECT_EQ(riskLogWaitingText(next), QString());
    const auto events = GetRiskLog().value();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].risks, QStringLiteral("Flood"));
    // With nothing left to write the outcome still counts as stored, so only the number of writes
    // shows that the event was not recorded twice.
    const std::size_t writes = m_state.writes.size();
    EXPECT_TRUE(appendKeptRiskLogEvents().stored());
    EXPECT_EQ(m_state.writes.size(), writes);
    EXPECT_TRUE(m_prompt.messages().empty());
}

TEST_F(ReservedRecordsTest, PhasesAndNotesRoundTrip)
{
    const QList<PhaseRecord> phases{ { 2, "Build", "carl", {} },
        { 1, "Design", "ann", { { "Spec", "Peer", "3,4" } } } };
    int result = 0;
    ASSERT_TRUE(SavePhaseDatabase({}, phases, QStringLiteral("{\\rtf1 notes}"), result));
    const RecordRead<PhaseDatabase> read = GetPhaseDatabase();
    ASSERT_TRUE(read.ok());
    // Phases come back ordered by number: saved as 2, 1 and read as 1, 2. The comma inside "3,4"
    // must survive as part of one value.
    EXPECT_EQ(read->phases, (QList<PhaseRecord>{ phases[1], phases[0] }));
    EXPECT_EQ(read->notes, QStringLiteral("{\\rtf1 notes}"));
}

TEST_F(ReservedRecordsTest, ProjectInfoComesWithTheServersStatusAndThePlansDates)
{
    CProjectInfo stored = ProjectInfoText::unreadDefaults(QStringLiteral("P1"));
    stored.name = QStringLiteral("Bridge");
    stored.start = QDateTime(QDate(2003, 3, 1), QTime(0, 0));
    stored.end = QDateTime(QDate(2003, 9, 1), QTime(0, 0));
    text(100004, 0) = ProjectInfoText::format(stored).toStdString();
    ProjectDetailsRecord entry;
    // Written in small letters while the session has "P1", so the entry must be found whatever the
    // case.
    entry.projectId = QStringLiteral("p1");
    entry.status = QStringLiteral("Active");
    m_state.projects = { entry };
    CTaskRecord task;
    task.m_nTaskNo = task.m_nRow = 1;
    task.m_tPlannedStart = QDateTime(QDate(2003, 2, 20), QTime(0, 0));
    task.m_tPlannedEnd = QDateTime(QDate(2003, 6, 30), QTime(0, 0));
    g_taskList.append(task);

    GetProjectInfo();
    EXPECT_EQ(g_projectInfo.name, QStringLiteral("Bridge"));
    EXPECT_EQ(g_projectInfo.status, QStringLiteral("Active"));
    // The plan's 20 February to 30 June wins over the stored 1 March to 1 September. Taking over
    // these dates is no edit by the user, so the project info stays unmodified.
    EXPECT_EQ(g_projectInfo.start, task.m_tPlannedStart);
    EXPECT_EQ(g_projectInfo.end, task.m_tPlannedEnd);
    EXPECT_FALSE(g_projectInfo.modified);

    // Only a status that differs beyond letter case is sent.
    g_projectInfo.status = QStringLiteral("ACTIVE");
    SaveProjectInfo();
    EXPECT_TRUE(m_state.statusesSent.empty());
    g_projectInfo.status = QStringLiteral("Closed");
    SaveProjectInfo();
    EXPECT_EQ(m_state.statusesSent, std::vector<std::string>{ "Closed" });
    g_taskList.Clear();
}

// One case of a three-way merge whose common base is the "Ongoing" read at the start. A question
// is due only when both sides moved away from the base to different values.
struct StatusCase {
    const char* name;
    const char* mine; // this session's status at the save
    const char* theirs; // the server's by then
    std::optional<PromptAnswer> answer; // the question's, when one is asked
    const char* stored; // the status the server and the session hold afterwards
};

class ProjectStatusMerge : public ReservedRecordsTest, public testing::WithParamInterface<StatusCase> { };

// The session read "Ongoing"; meanwhile another session may have set another status, and this one
// changed the type, and maybe the status too.
TEST_P(ProjectStatusMerge, TheStatusIsMergedAgainstWhatThisSessionRead)
{
    const StatusCase& c = GetParam();
    text(100004, 0) = ProjectInfoText::format(ProjectInfoText::unreadDefaults(QStringLiteral("P1"))).toStdString();
    ProjectDetailsRecord entry;
    entry.projectId = QStringLiteral("P1");
    entry.status = QStringLiteral("Ongoing");
    m_state.projects = { entry };
    // This read must come before the server's status is changed on the next line, because it gives
    // the save the base to compare both sides with.
    GetProjectInfo();
    m_state.projects[0].status = QString::fromLatin1(c.theirs);

    // Changed in every case, so the text always has something to store, and the last check shows
    // that settling the status does not lose another field.
    g_projectInfo.type = QStringLiteral("Internal");
    g_projectInfo.status = QString::fromLatin1(c.mine);
    if (c.answer)
        m_prompt.answer(*c.answer);
    EXPECT_TRUE(SaveProjectInfo());
    // A status goes to the server only if the outcome differs from what it already holds. With
    // "Closed" here and "On hold" there, No ends at "On hold" and sends nothing, while Yes ends at
    // "Closed" and sends it.
    const bool sent = QString::fromLatin1(c.stored) != QString::fromLatin1(c.theirs);
    EXPECT_EQ(m_state.statusesSent, sent ? std::vector<std::string>{ c.stored } : std::vector<std::string>{});
    EXPECT_EQ(g_projectInfo.status, QString::fromLatin1(c.stored));
    EXPECT_EQ(m_prompt.messages().size(), c.answer ? 1u : 0u);
    // Together with the message count this proves that the question was asked exactly when a case
    // has an answer for it.
    EXPECT_EQ(m_prompt.unusedAnswers(), 0u);
    CProjectInfo stored;
    ProjectInfoText::parse(QString::fromStdString(text(100004, 0)), QStringLiteral("P1"), stored);
    EXPECT_EQ(stored.type, QStringLiteral("Internal"));
}

// The names become part of the test names, where GoogleTest allows only letters, digits and
// underscores and no duplicates.
INSTANTIATE_TEST_SUITE_P(Cases, ProjectStatusMerge,
    testing::Values(StatusCase{ "OnlyTheTypeChangedHereKeepsTheirStatus", "Ongoing", "On hold", {}, "On hold" },
        StatusCase{ "AStatusChangedHereIsSent", "Closed", "Ongoing", {}, "Closed" },
        StatusCase{ "BothChangedAskNoKeepsTheirs", "Closed", "On hold", PromptAnswer::No, "On hold" },
        StatusCase{ "BothChangedAskYesKeepsMine", "Closed", "On hold", PromptAnswer::Yes, "Closed" }),
    [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(ReservedRecordsTest, ProjectInfoKeepsItsDatesWhenThePlanHasNone)
{
    CProjectInfo stored = ProjectInfoText::unreadDefaults(QStringLiteral("P1"));
    stored.start = QDateTime(QDate(2003, 3, 1), QTime(0, 0));
    stored.end = QDateTime(QDate(2003, 9, 1), QTime(0, 0));
    text(100004, 0) = ProjectInfoText::format(stored).toStdString();
    CTaskRecord undated;
    undated.m_nTaskNo = undated.m_nRow = 1;
    // An empty plan and a plan whose only task has no dates must behave alike: neither has a date
    // to put in place of the stored ones.
    for (const bool withUndatedTask : { false, true }) {
        SCOPED_TRACE(withUndatedTask);
        g_taskList.Clear();
        if (withUndatedTask)
            g_taskList.append(undated);
        GetProjectInfo();
        EXPECT_EQ(g_projectInfo.start, stored.start);
        EXPECT_EQ(g_projectInfo.end, stored.end);
        EXPECT_FALSE(g_projectInfo.modified);
    }
    g_taskList.Clear();
}

TEST_F(ReservedRecordsTest, ProjectInfoWithoutItsHeaderIsDatedFromNowNever1970)
{
    CTaskRecord undated;
    undated.m_nTaskNo = undated.m_nRow = 1;
    for (const bool withUndatedTask : { false, true }) {
        SCOPED_TRACE(withUndatedTask);
        g_taskList.Clear();
        if (withUndatedTask)
            g_taskList.append(undated);
        // Set anew in each round, because the save further down replaces it with a proper text.
        text(100004, 0) = "notes a user typed";
        // The start is taken from the clock during the read, so it can only be pinned between a
        // time before and a time after the call.
        const QDateTime before = QDateTime::currentDateTime();
        GetProjectInfo();
        const QDateTime after = QDateTime::currentDateTime();
        EXPECT_TRUE(g_projectInfo.modified);
        EXPECT_GE(g_projectInfo.start, before);
        EXPECT_LE(g_projectInfo.start, after);
        EXPECT_EQ(g_projectInfo.end, g_projectInfo.start.addDays(10));

        // What the save stores reads back as those dates.
        const CProjectInfo given = g_projectInfo;
        ASSERT_TRUE(SaveProjectInfo());
        // Emptied so that the dates checked next can only come from the stored text.
        g_projectInfo = CProjectInfo{};
        GetProjectInfo();
        // Compared in whole seconds, as the clock's time may carry milliseconds.
        EXPECT_EQ(g_projectInfo.start.toSecsSinceEpoch(), given.start.toSecsSinceEpoch());
        EXPECT_EQ(g_projectInfo.end.toSecsSinceEpoch(), given.end.toSecsSinceEpoch());
    }
    g_taskList.Clear();
}

// A start stored as 0 by an earlier program is no date: the plan's dates replace it once there are any.
TEST_F(ReservedRecordsTest, ProjectInfoStartOfZeroTakesThePlansStart)
{
    CProjectInfo stored = ProjectInfoText::unreadDefaults(QStringLiteral("P1"));
    text(100004, 0) = ProjectInfoText::format(stored).toStdString();
    // Makes sure of the premise: these defaults really are stored with a start of 0. Otherwise the
    // test could pass without meeting that case.
    ASSERT_NE(text(100004, 0).find("<[START]>0<[START_END]>"), std::string::npos);
    CTaskRecord task;
    task.m_nTaskNo = task.m_nRow = 1;
    task.m_tPlannedStart = QDateTime(QDate(2027, 1, 4), QTime(0, 0));
    task.m_tPlannedEnd = QDateTime(QDate(2027, 1, 9), QTime(0, 0));
    g_taskList.append(task);

    GetProjectInfo();
    EXPECT_EQ(g_projectInfo.start, task.m_tPlannedStart);
    EXPECT_EQ(g_projectInfo.end, task.m_tPlannedEnd);
    g_taskList.Clear();
}

TEST_F(ReservedRecordsTest, ProjectInfoThatIsNotStoredIsAFailure)
{
    struct Case {
        int writeResult;
        std::size_t boxes;
    };
    const Case cases[] = {
        { -1511, 1 }, // the lock is told
        { -3, 0 }, // other refusals are silent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writeResult);
        // Drops the messages of the case before, so the count below is for this save alone.
        m_prompt.clear();
        m_state.writeResult = c.writeResult;
        // The caller gets the server's own code through the pointer even when no message is shown.
        int result = 0;
        EXPECT_FALSE(SaveProjectInfo(&result));
        EXPECT_EQ(result, c.writeResult);
        EXPECT_EQ(m_prompt.messages().size(), c.boxes);
    }
}

TEST_F(ReservedRecordsTest, ProjectInfoWithoutItsHeaderGetsDefaultsAndIsMarkedModified)
{
    text(100004, 0) = " ";
    GetProjectInfo();
    EXPECT_EQ(g_projectInfo.id, QStringLiteral("P1"));
    EXPECT_EQ(g_projectInfo.scope, QStringLiteral("None"));
    EXPECT_TRUE(g_projectInfo.modified);

    // A failed read is not the same as a text without its header. It gives no defaults and marks
    // nothing as modified, so blank fields are not taken for details waiting to be saved.
    m_state.readResult = -3;
    GetProjectInfo();
    EXPECT_TRUE(g_projectInfo.scope.isEmpty());
    EXPECT_FALSE(g_projectInfo.modified);
    EXPECT_FALSE(RecordReadState::projectInfo().has_value());
    EXPECT_EQ(GetProjectInfoDocument().code(), -3);
}

// Two sessions opened a project whose details were never stored and were both shown the defaults: the
// defaults are no change of this session's, so another session's field stored first is kept, and
// nothing is asked.
TEST_F(ReservedRecordsTest, ProjectInfoFirstStoredByAnotherSessionKeepsItsFieldNextToThisSessions)
{
    text(100004, 0) = " ";
    GetProjectInfo();
    CProjectInfo theirs = ProjectInfoText::headerlessDefaults(QStringLiteral("P1"));
    theirs.purpose = QStringLiteral("Their purpose");
    // Defaults are dated from the moment of reading, so two sessions get different starts. The
    // three days make that gap certain, and it must not count as a conflict.
    theirs.start = g_projectInfo.start.addDays(-3);
    text(100004, 0) = ProjectInfoText::format(theirs).toStdString();

    // The only field this session changes. The save must put it next to the other session's
    // purpose and leave the scope, which neither touched, at its default.
    g_projectInfo.contract = QStringLiteral("C-7");
    EXPECT_TRUE(SaveProjectInfo());
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join(u'|').toStdString();
    CProjectInfo stored;
    ASSERT_TRUE(ProjectInfoText::parse(QString::fromStdString(text(100004, 0)), QStringLiteral("P1"), stored));
    EXPECT_EQ(stored.purpose, QStringLiteral("Their purpose"));
    EXPECT_EQ(stored.contract, QStringLiteral("C-7"));
    EXPECT_EQ(stored.scope, QStringLiteral("None"));
}

} // namespace
} // namespace dravik
