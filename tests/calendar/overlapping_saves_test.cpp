// Two sessions, each a program of its own, make a different change to one shared record (a holiday, a
// risk, a resource, a phase, a field of the project details, an event of the risk log) and press Ok at
// the same instant, round after round, straight to the stand-in and through a relay that answers as a
// slow server does. With two users, or two programs of one user, nothing is lost, and a save that met
// the other's lock is told so, writes nothing and is made again.
#include "core/model/project_info_record.h"
#include "core/prompt.h"
#include "core/server/reserved_record_io.h"
#include "core/server/ombrix7_client.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/text/holiday_calendar_text.h"
#include "core/text/phase_text.h"
#include "core/text/project_info_text.h"
#include "core/text/resource_text.h"
#include "core/text/risk_text.h"
#include "tests/standin/standin_fixture.h"
#include "shell/login_process.h"
#include "tests/support/delaying_proxy.h"
#include "tests/support/machine_namespace.h"
#include "tests/support/other_machine.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"

#include <QDate>
#include <QProcess>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <tuple>

namespace dravik {
namespace {

const QString kProject = QStringLiteral("Overlap");

// One session's program, driven line by line (tests/calendar/shared_record_save_session.cpp).
// The PC a session's program runs on.
enum class Pc {
    This,
    // Another PC: a data folder of its own, and an adapter address of its own read through
    // other_machine_preload.
    OtherByPreload,
    // Another PC: a data folder of its own, and a network namespace whose only adapter carries an
    // address of its own.
    OtherByNamespace,
};

const char* pcName(Pc pc)
{
    return pc == Pc::This ? "This" : pc == Pc::OtherByPreload ? "Preload" : "Namespace";
}

void PrintTo(Pc pc, std::ostream* out)
{
    *out << pcName(pc);
}

class SaveSession {
public:
    // dataHome is the data folder of a session on another PC.
    SaveSession(const QString& kind, std::uint16_t port, const QString& user, Pc pc = Pc::This,
        const QString& dataHome = QString())
    {
        const QStringList rest{ kProject, user, user + QStringLiteral("pw") };
        const QString program = QStringLiteral(SHARED_RECORD_SAVE_SESSION_PATH);
        if (pc == Pc::OtherByPreload) {
            m_process.setProcessEnvironment(
                testsupport::otherMachineEnvironment(QStringLiteral(OTHER_MACHINE_PRELOAD), dataHome));
        } else if (pc == Pc::OtherByNamespace) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
            m_process.setProcessEnvironment(env);
            m_namespace = std::make_unique<testsupport::MachineNamespace>(port);
            m_namespace->start(
                m_process, program, QStringList{ kind, testsupport::MachineNamespace::portArgument() } + rest);
        }
        if (pc != Pc::OtherByNamespace)
            m_process.start(program, QStringList{ kind, QString::number(port) } + rest);
        EXPECT_TRUE(m_process.waitForStarted(30000)) << m_process.errorString().toStdString();
    }
    ~SaveSession()
    {
        send("quit");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    SaveSession(const SaveSession&) = delete;
    SaveSession& operator=(const SaveSession&) = delete;

    // Sent at once: a line left in the process's buffer would reach it only when its reply is awaited,
    // which would make the two saves take turns.
    void send(const QByteArray& line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(30000);
    }
    // The next line it prints; empty when it printed none before its end (the test fails).
    QString reply()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(60000)) {
                ADD_FAILURE() << "the session said nothing: " << m_process.readAllStandardError().toStdString();
                return {};
            }
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

private:
    // Declared first so that it goes last, after its program.
    std::unique_ptr<testsupport::MachineNamespace> m_namespace;
    QProcess m_process;
};

struct Tally {
    int changes = 0;
    int lost = 0;
    int refused = 0;
};

// One shared record: the session tool's name for it, and whether the record's texts as the server
// holds them (rep, res) carry change n.
struct RecordKind {
    const char* kind;
    int record;
    std::function<bool(const QString& rep, const QString& res, int n)> holds;
};

const RecordKind kKinds[] = {
    { "calendar", kCalendarRecord,
        [](const QString& rep, const QString&, int n) {
            const QDate day = QDate(2027, 1, 4).addDays(n);
            for (const DateHoliday& h : HolidayCalendarText::read(rep).lists.dated)
                if (QDate(h.year, h.month, h.day) == day)
                    return true;
            return false;
        } },
    { "risks", kRiskRecord,
        [](const QString& rep, const QString&, int n) {
            for (const CRiskRecord& r : ParseRiskDatabase(rep))
                if (r.name == QStringLiteral("risk %1").arg(n))
                    return true;
            return false;
        } },
    { "resources", kResourceRecord,
        [](const QString& rep, const QString&, int n) {
            for (const CResourceRecord& r : ParseResourceText(rep))
                if (r.id == QStringLiteral("r%1").arg(n))
                    return true;
            return false;
        } },
    { "phases", kPhaseRecord,
        [](const QString& rep, const QString&, int n) {
            for (const PhaseRecord& p : parsePhaseDatabase(rep))
                if (p.name == QStringLiteral("phase %1").arg(n))
                    return true;
            return false;
        } },
    { "details", kProjectInfoRecord,
        [](const QString& rep, const QString&, int n) {
            CProjectInfo info;
            ProjectInfoText::parse(rep, kProject, info);
            return (n % 2 == 0 ? info.purpose : info.contract) == QString::number(n);
        } },
    // Once: an append stored twice would be a change the log tells twice.
    { "risklog", kRiskRecord,
        [](const QString&, const QString& res, int n) {
            int times = 0;
            for (const RiskLogEvent& e : parseRiskLog(res))
                times += e.risks == QStringLiteral("event %1").arg(n) ? 1 : 0;
            return times == 1;
        } },
};

void PrintTo(const RecordKind& kind, std::ostream* out)
{
    *out << kind.kind;
}

// Sessions racing to save one shared record kind.
class RecordRace : public standintest::StandinTest {
protected:
    virtual const RecordKind& recordKind() const = 0;

    void SetUp() override
    {
        StandinTest::SetUp();
        createProject(kProject);
        addUser(kProject, QStringLiteral("alice"), Session::kProjectManager, QStringLiteral("alicepw"));
        addUser(kProject, QStringLiteral("bob"), Session::kProjectManager, QStringLiteral("bobpw"));
    }

    // Whether the server holds change n of the record.
    bool holds(int n) const
    {
        QString rep, res, ver;
        EXPECT_EQ(
            ombrix()->ReadReportDetails(kProject, adminId(), adminPassword(), recordKind().record, &rep, &res, &ver),
            kServerOk);
        return recordKind().holds(rep, res, n);
    }

    // rounds rounds of both sessions saving at once, through port (the stand-in's or a relay's).
    // secondPc and secondHome put the second session on another PC, with that data folder.
    Tally race(std::uint16_t port, const QString& first, const QString& second, int rounds, Pc secondPc = Pc::This,
        const QString& secondHome = QString())
    {
        const QString kind = QString::fromLatin1(recordKind().kind);
        SaveSession a(kind, port, first);
        SaveSession b(kind, port, second, secondPc, secondHome);
        SaveSession* both[] = { &a, &b };
        Tally tally;
        for (int round = 0; round < rounds; ++round) {
            const int changes[] = { m_nextChange, m_nextChange + 1 };
            m_nextChange += 2;
            for (int i = 0; i < 2; ++i)
                both[i]->send("open " + QByteArray::number(changes[i]));
            for (SaveSession* s : both)
                EXPECT_EQ(s->reply(), QStringLiteral("ready"));
            for (SaveSession* s : both)
                s->send("go");
            QString replies[] = { a.reply(), b.reply() };
            for (int i = 0; i < 2; ++i) {
                // A save the other user's lock refused is told, writes nothing, keeps its change and is
                // made again.
                for (int again = 0; replies[i].startsWith(QStringLiteral("refused")) && again < 5; ++again) {
                    ++tally.refused;
                    EXPECT_TRUE(replies[i].contains(QStringLiteral("being updated by user"))
                        || replies[i].contains(QStringLiteral("Another user is updating")))
                        << replies[i].toStdString();
                    EXPECT_FALSE(holds(changes[i]));
                    both[i]->send("go");
                    replies[i] = both[i]->reply();
                }
                EXPECT_TRUE(replies[i].startsWith(QStringLiteral("saved"))) << replies[i].toStdString();
            }
            for (const int n : changes) {
                ++tally.changes;
                tally.lost += holds(n) ? 0 : 1;
            }
        }
        std::printf("%s, %s and %s, %d rounds: %d of %d changes lost, %d saves refused by the other's lock\n",
            recordKind().kind, qPrintable(first), qPrintable(second), rounds, tally.lost, tally.changes, tally.refused);
        return tally;
    }

private:
    // A race of its own changes: a later race of one test never counts what an earlier one stored.
    int m_nextChange = 0;
};

class OverlappingSaves : public RecordRace, public testing::WithParamInterface<RecordKind> {
protected:
    const RecordKind& recordKind() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(EachSharedRecord, OverlappingSaves, testing::ValuesIn(kKinds),
    [](const testing::TestParamInfo<RecordKind>& info) { return std::string(info.param.kind); });

TEST_P(OverlappingSaves, TwoUsersSavingAtOneInstantLoseNothing)
{
    EXPECT_EQ(race(m_standin->port(), QStringLiteral("alice"), QStringLiteral("bob"), 50).lost, 0);
}

TEST_P(OverlappingSaves, TwoUsersSavingAtOneInstantThroughASlowServerLoseNothing)
{
    testsupport::DelayingProxy slow(m_standin->port(), std::chrono::milliseconds(10), std::chrono::milliseconds(40));
    EXPECT_EQ(race(slow.port(), QStringLiteral("alice"), QStringLiteral("bob"), 50).lost, 0);
}

TEST_P(OverlappingSaves, TwoUsersSavingAtOneInstantThroughAVerySlowServerLoseNothing)
{
    testsupport::DelayingProxy slow(m_standin->port(), std::chrono::milliseconds(200), std::chrono::milliseconds(500));
    EXPECT_EQ(race(slow.port(), QStringLiteral("alice"), QStringLiteral("bob"), 4).lost, 0);
}

// Two programs of one user, on one machine: the server lets its holder's calls through, and the
// machine's lock keeps them apart as two users are kept apart. The later one waits for the earlier one's
// save and then saves.
TEST_P(OverlappingSaves, OneUsersTwoProgramsSavingAtOneInstantLoseNothing)
{
    const Tally direct = race(m_standin->port(), QStringLiteral("alice"), QStringLiteral("alice"), 50);
    testsupport::DelayingProxy slow(m_standin->port(), std::chrono::milliseconds(10), std::chrono::milliseconds(40));
    const Tally delayed = race(slow.port(), QStringLiteral("alice"), QStringLiteral("alice"), 50);
    EXPECT_EQ(direct.lost, 0);
    EXPECT_EQ(delayed.lost, 0);
}

// Two programs of one user on two machines share no machine lock, and the server lets the holder's
// calls through and grants the lock again to any of them. Each waits out a lock the server names for
// the other PC; what is left of their race (both asking at one moment) is measured, not hidden. The
// other PC is made either way a test can make one.
class OnTwoPcs : public RecordRace, public testing::WithParamInterface<std::tuple<RecordKind, Pc>> {
protected:
    const RecordKind& recordKind() const override { return std::get<0>(GetParam()); }
    void SetUp() override
    {
        if (std::get<1>(GetParam()) == Pc::OtherByNamespace)
            if (const QString why = testsupport::MachineNamespace::unavailableReason(); !why.isEmpty())
                GTEST_SKIP() << why.toStdString();
        RecordRace::SetUp();
    }
};

INSTANTIATE_TEST_SUITE_P(EachSharedRecordEitherWay, OnTwoPcs,
    testing::Combine(testing::ValuesIn(kKinds), testing::Values(Pc::OtherByPreload, Pc::OtherByNamespace)),
    [](const testing::TestParamInfo<std::tuple<RecordKind, Pc>>& info) {
        return std::string(std::get<0>(info.param).kind) + '_' + pcName(std::get<1>(info.param));
    });

TEST_P(OnTwoPcs, OneUsersProgramsOnTwoMachinesAreMeasured)
{
    const Pc pc = std::get<1>(GetParam());
    const testsupport::TempDir otherMachine;
    const QString home = QString::fromStdString(otherMachine.path().string());
    const Tally direct = race(m_standin->port(), QStringLiteral("alice"), QStringLiteral("alice"), 50, pc, home);
    testsupport::DelayingProxy slow(m_standin->port(), std::chrono::milliseconds(10), std::chrono::milliseconds(40));
    const Tally delayed = race(slow.port(), QStringLiteral("alice"), QStringLiteral("alice"), 50, pc, home);
    std::printf("two machines (%s), %s: lost %d and told %d of %d direct; lost %d and told %d of %d through "
                "10-40 ms\n",
        pcName(pc), recordKind().kind, direct.lost, direct.refused, direct.changes, delayed.lost, delayed.refused,
        delayed.changes);
    RecordProperty("lost_direct", direct.lost);
    RecordProperty("lost_delayed", delayed.lost);
    RecordProperty("told_direct", direct.refused);
    RecordProperty("told_delayed", delayed.refused);
    EXPECT_EQ(direct.changes + delayed.changes, 200);
}

class LockLeftBehind : public standintest::StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        createProject(kProject);
        addUser(kProject, QStringLiteral("alice"), Session::kProjectManager, QStringLiteral("alicepw"));
        addUser(kProject, QStringLiteral("bob"), Session::kProjectManager, QStringLiteral("bobpw"));
    }
};

// A lock of this user that no program of this machine noted (another machine's, or a program's whose
// note is gone) may be a live save's: a sign-in leaves it alone, whoever signs in. A lock a killed
// program left is released at its user's next start (tests/planstore/update_lock_standin_test.cpp).
TEST_F(LockLeftBehind, ALockNoProgramOfThisMachineNotedIsLeftAlone)
{
    testsupport::ProgramStateGuard programState;
    testsupport::ScriptedPrompt told;
    const PromptScope scope(told);
    const testsupport::TempDir folder;
    const QString dvk = QString::fromStdString(folder.path().string());
    session().serverHost = QStringLiteral("127.0.0.1");
    session().serverPort = m_standin->port();
    ASSERT_EQ(quorvex2()->LockUserUpdate(kProject, QStringLiteral("alice"), QStringLiteral("alicepw")), kServerOk);
    const auto holder = [this] {
        QString user, machine;
        int since = 0;
        const int result = quorvex2()->GetLockStatus(kProject, adminId(), adminPassword(), &user, &machine, &since);
        return result == kServerOk ? user : QString();
    };

    ASSERT_TRUE(LoginProcess::run(kProject, QStringLiteral("bob"), QStringLiteral("bobpw"), false, dvk, {}));
    EXPECT_EQ(holder(), QStringLiteral("alice"));
    ASSERT_TRUE(LoginProcess::run(kProject, QStringLiteral("alice"), QStringLiteral("alicepw"), false, dvk, {}));
    EXPECT_EQ(holder(), QStringLiteral("alice"));
}

} // namespace
} // namespace dravik
