// The program's own server calls, end to end: CServerCall and the reserved-record reader and writer
// through the registered module against a stand-in, with the session filled as a login fills it.
#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

#include "core/prompt.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"
#include "core/server/server_records.h"
#include "core/session.h"
#include "platform/registry/registry.h"
#include "serverapi/wire/link_settings.h"
#include "serverapi/wire/result_codes.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"

namespace {

using dravik::CServerCall;
using dravik::session;

class ServerCallEndToEnd : public standintest::StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        session().serverHost = QStringLiteral("127.0.0.1");
        session().serverPort = m_standin->port();
        session().userId = adminId();
        session().password = adminPassword();
    }

    testsupport::ScriptedPrompt m_prompt;
    // Refers to m_prompt and so must be declared after it: members are destroyed in reverse order,
    // and the scope has to end while the prompt still exists.
    dravik::PromptScope m_promptScope{ m_prompt };
    // The test framework builds the fixture before it calls SetUp(), so this guard is in place
    // before the session is filled.
    testsupport::ProgramStateGuard m_programState;
};

TEST_F(ServerCallEndToEnd, TheAdministratorLogsInAndListsTheProjects)
{
    createProject(QStringLiteral("Bridge"));
    CServerCall call;
    int result = 0;
    ASSERT_TRUE(call.Login(QStringLiteral("Bridge"), adminId(), adminPassword(), result));
    // On success the result is the role of the user who logged in, not a general success code.
    EXPECT_EQ(result, dravik::Session::kAdministrator);

    QList<dravik::ProjectDetailsRecord> projects;
    int count = 0;
    ASSERT_TRUE(call.ListProjects(projects, count));
    ASSERT_EQ(count, 1);
    ASSERT_EQ(projects.size(), 1);
    EXPECT_EQ(projects.first().projectId, QStringLiteral("Bridge"));
    EXPECT_TRUE(m_prompt.messages().empty());
}

TEST_F(ServerCallEndToEnd, AWrongPasswordIsRefusedWithTheServersCode)
{
    createProject(QStringLiteral("Bridge"));
    CServerCall call;
    call.m_bQuiet = true;
    int result = 0;
    EXPECT_FALSE(call.Login(QStringLiteral("Bridge"), adminId(), QStringLiteral("not-the-password"), result));
    // Only the sign is checked: a refusal is negative, while the role from the login above comes
    // with a true return.
    EXPECT_LT(result, 0);
}

TEST_F(ServerCallEndToEnd, ListReportsHandsBackTheTenPlaceholdersAndTheTasks)
{
    createProject(QStringLiteral("Bridge"));
    const int task = submitTask(QStringLiteral("Bridge"), QStringLiteral("Pour the deck"));
    session().project = QStringLiteral("Bridge");

    CServerCall call;
    QList<dravik::TaskListRecord> records;
    int count = 0;
    ASSERT_TRUE(call.ListReports(records, count));
    // Ten records that the project has from the start and the one task submitted above, which is
    // listed last.
    ASSERT_EQ(count, 11);
    ASSERT_EQ(records.size(), 11);
    EXPECT_EQ(records.first().reportNo, 100001);
    EXPECT_EQ(records.last().reportNo, task);
    EXPECT_EQ(records.last().name, QStringLiteral("Pour the deck"));
}

TEST_F(ServerCallEndToEnd, ReservedTextsAreWrittenAndReadBackUnderTheirMask)
{
    createProject(QStringLiteral("Bridge"));
    session().project = QStringLiteral("Bridge");
    using Io = dravik::ReservedRecordIo;

    // Bits of the mask join with |, and all three texts are written here so that the second write
    // has something to leave alone. The result is optional, so it is compared with an optional
    // holding -406, which an empty one does not equal.
    ASSERT_EQ(Io::write(100004, QStringLiteral("<INFO>\nÄrger über Brücken\n"), QStringLiteral("first response"),
                  QStringLiteral("first check"), Io::kRep | Io::kRes | Io::kVer),
        std::optional<int>(-406));
    // Only the response changes; the other two keep what was written before.
    ASSERT_EQ(
        Io::write(100004, QString(), QStringLiteral("second response"), QString(), Io::kRes), std::optional<int>(-406));

    const auto texts = Io::read(100004);
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->rep, QStringLiteral("<INFO>\nÄrger über Brücken\n"));
    EXPECT_EQ(texts->res, QStringLiteral("second response"));
    EXPECT_EQ(texts->ver, QStringLiteral("first check"));
}

TEST_F(ServerCallEndToEnd, AStoppedServerIsReportedAsNoConnection)
{
    createProject(QStringLiteral("Bridge"));
    session().project = QStringLiteral("Bridge");
    m_standin->stop();

    CServerCall call;
    QList<dravik::TaskListRecord> records;
    int count = 0;
    EXPECT_FALSE(call.ListReports(records, count));
    // The same variable holds the number of records on success and the error code on failure. Any
    // code from -5 to -2 is accepted; which of them arrives is left open.
    EXPECT_TRUE(count >= -5 && count <= -2) << count;
    EXPECT_TRUE(records.isEmpty());
    // The list call leaves the message to its caller, whose text for the code is the no-connection one.
    EXPECT_TRUE(m_prompt.messages().empty());
    QString text;
    dravik::CServerError().ReportServerError(count, 0, text);
    EXPECT_TRUE(text.contains(QStringLiteral("trouble shooting"))) << text.toStdString();
}

// A plan without links says so with one record of zeros; the links it had before are gone then.
TEST_F(ServerCallEndToEnd, TheAllZeroLinkRecordLeavesTheProjectWithoutLinks)
{
    createProject(QStringLiteral("Bridge"));
    session().project = QStringLiteral("Bridge");
    const int first = submitTask(QStringLiteral("Bridge"), QStringLiteral("Piers"));
    const int second = submitTask(QStringLiteral("Bridge"), QStringLiteral("Deck"));
    CServerCall call;
    int result = 0;

    // The record belongs to the task that comes later: reportNo is the deck, and its first
    // predecessor is the piers.
    dravik::PredecessorRecord link;
    link.reportNo = second;
    link.predecessors[0] = first;
    ASSERT_TRUE(call.SetPredecessorList({ link }, result));
    QList<dravik::PredecessorRecord> stored;
    int count = 0;
    ASSERT_TRUE(call.GetPredecessorList(stored, count));
    // Shows that a link really was stored; without this, the count of 0 at the end would prove
    // nothing.
    ASSERT_EQ(count, 1);
    EXPECT_EQ(stored.first().predecessors[0], first);

    // A default record has zeros throughout. It is taken as the statement that there are no links,
    // not stored as a link, so the count below is 0 and not 1.
    EXPECT_TRUE(call.SetPredecessorList({ dravik::PredecessorRecord{} }, result));
    EXPECT_EQ(result, -406);
    ASSERT_TRUE(call.GetPredecessorList(stored, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
}

// Opening a version sets back the tasks and their links; what the reserved records learnt since
// (a holiday in the calendar, a risk-log entry, the baseline flag) stays.
TEST_F(ServerCallEndToEnd, OpeningAVersionSetsBackTheTasksAndKeepsTheReservedRecords)
{
    createProject(QStringLiteral("Bridge"));
    session().project = QStringLiteral("Bridge");
    const int task = submitTask(QStringLiteral("Bridge"), QStringLiteral("Piers"));
    using Io = dravik::ReservedRecordIo;
    // The calendar text and the flag are written before the version is saved, so the version could
    // bring them back. That they differ afterwards is what makes the last checks meaningful.
    ASSERT_EQ(Io::write(100001, QStringLiteral("calendar before"), QString(), QStringLiteral("n"), Io::kRep | Io::kVer),
        std::optional<int>(-406));
    CServerCall call;
    int result = 0;
    ASSERT_TRUE(call.CreateVersion(QStringLiteral("v1"), QStringLiteral("first"), result));
    // Everything changed after this line is newer than the version: the task's name, a further
    // task, the calendar and the risk log.
    ASSERT_TRUE(call.SaveVersion(QStringLiteral("v1"), result));

    dravik::TaskListRecord record;
    // Fetches the whole record first, because ModifyRecord sends all of it back and only the name
    // is meant to change.
    ASSERT_TRUE(call.RecordDetails(task, record, result));
    record.name = QStringLiteral("Piers and abutments");
    ASSERT_TRUE(call.ModifyRecord(record, result));
    const int later = submitTask(QStringLiteral("Bridge"), QStringLiteral("Paint"));
    ASSERT_EQ(Io::write(100001, QStringLiteral("calendar with a holiday"), QString(), QStringLiteral("y"),
                  Io::kRep | Io::kVer),
        std::optional<int>(-406));
    ASSERT_EQ(
        Io::write(100005, QStringLiteral("risk log entry"), QString(), QString(), Io::kRep), std::optional<int>(-406));

    ASSERT_TRUE(call.RetrieveVersion(QStringLiteral("v1"), result));

    ASSERT_TRUE(call.RecordDetails(task, record, result));
    EXPECT_EQ(record.name, QStringLiteral("Piers"));
    QList<dravik::TaskListRecord> records;
    int count = 0;
    ASSERT_TRUE(call.ListReports(records, count));
    // Ten reserved records and one task; with the task submitted after the version was saved there
    // would be twelve.
    EXPECT_EQ(count, 11);
    // The count alone would not tell which of the two tasks is gone.
    EXPECT_FALSE(std::any_of(records.begin(), records.end(), [&](const auto& r) { return r.reportNo == later; }));
    const auto calendar = Io::read(100001);
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->rep, QStringLiteral("calendar with a holiday"));
    EXPECT_EQ(calendar->ver, QStringLiteral("y"));
    const auto risks = Io::read(100005);
    ASSERT_TRUE(risks);
    EXPECT_EQ(risks->rep, QStringLiteral("risk log entry"));
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
}

// A server that stops answering in the middle of a conversation holds the call until the link's
// time-out and is then reported as silent, not as a server of the wrong kind.
TEST_F(ServerCallEndToEnd, AServerThatStopsAnsweringIsToldAsNotAnsweringInTime)
{
    createProject(QStringLiteral("Bridge"));
    session().project = QStringLiteral("Bridge");
    // Half a second, so that each of the two calls below gives up soon. It is set before the calls
    // are made, as they are to wait by it.
    registry::Registry::setInt(registry::Root::CurrentUser, ombrix::LinkSettings::kKey, "IoTimeoutMs", 500);
    // Unlike stop() in the test above, this leaves the server there but silent, and the code
    // expected is a different one.
    m_standin->pause();

    CServerCall call;
    int result = 0;
    EXPECT_FALSE(call.SetPredecessorList({ dravik::PredecessorRecord{} }, result));
    EXPECT_EQ(result, ombrix::kNoAnswerInTime);
    // The call that sets links shows the message itself, and just once. The size is checked before
    // front() is used, which needs a message to be there.
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_TRUE(
        m_prompt.messages().front().text.startsWith(QStringLiteral("The Quorvex Server did not answer in time.")))
        << m_prompt.messages().front().text.toStdString();

    QList<dravik::TaskListRecord> records;
    int count = 0;
    // The list call meets the same silence and gives the same code through its count.
    EXPECT_FALSE(call.ListReports(records, count));
    EXPECT_EQ(count, ombrix::kNoAnswerInTime);
    m_standin->resume();
}

} // namespace
