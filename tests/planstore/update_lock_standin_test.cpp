// The project's update lock ends the way it began, whichever way a save ends: the user's Cancel while
// the server stalls, a grant whose answer was lost, a release that failed or was reset, another
// program of the same user signing in, a program killed while it held the lock. Each case is made
// through the program's own saves (the plan and every shared record) against the stand-in, through a
// relay that spoils the lock's conversations, and ends with the lock as the server holds it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QDateTime>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include "core/model/open_project.h"
#include "core/model/task_list.h"
#include "core/server/project_update_lock.h"
#include "core/server/update_lock_clean_up.h"
#include "core/session.h"
#include "planstore/plan_save.h"
#include "planstore/plan_loader.h"
#include "serverapi/wire/command_codes.h"
#include "serverapi/wire/result_codes.h"
#include "settings/unlock_project.h"
#include "shell/login_process.h"
#include "tests/calendar/shared_record_windows.h"
#include "tests/planstore/two_users_on_demo.h"
#include "core/server/reserved_record_io.h"
#include "core/server/update_lock_holder.h"
#include "core/server/update_lock_note.h"
#include "core/text/holiday_calendar_text.h"
#include "platform/registry/registry.h"
#include "serverapi/wire/link_settings.h"
#include "tests/support/faulting_proxy.h"
#include "tests/support/machine_namespace.h"
#include "tests/support/other_machine.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/scripted_wait_notice.h"
#include "tests/support/temp_dir.h"

namespace {

// Each row of a table names its own test.
template <typename Row> std::string rowName(const testing::TestParamInfo<Row>& info)
{
    return std::string(info.param.name);
}

// A row prints as its name, in a failure's message as in the test's.
template <typename Row>
requires requires(const Row& r)
{
    r.name;
}
void PrintTo(const Row& r, std::ostream* os)
{
    *os << r.name;
}

using testsupport::FaultingProxy;
using Fault = FaultingProxy::Fault;
using namespace std::chrono_literals;

constexpr std::int32_t kLock = ombrix::command::kLockUserUpdate;
constexpr std::int32_t kUnlock = ombrix::command::kUnlockUserUpdate;
constexpr std::int32_t kStatus = ombrix::command::kGetLockStatus;
constexpr std::int32_t kRead = ombrix::command::kReadReportDetails;
constexpr std::int32_t kWrite = ombrix::command::kWriteReportInfo;
const QString kDemo = QStringLiteral("Demo");

// Long enough that a request the server took before its first answer is carried out before the
// clean-up's second look; short enough for a test.
const std::vector<std::chrono::milliseconds> kTestPauses{ 500ms, 500ms, 500ms, 500ms };
// How long a late grant is kept once seen, for the tests that do not look at that span.
constexpr std::chrono::seconds kTestWriteCallSpan{ 1 };

class UpdateLockTest : public planstoretest::TwoUsersOnDemo {
protected:
    void SetUp() override
    {
        TwoUsersOnDemo::SetUp();
        dravik::UpdateLockCleanUp::setPauses(kTestPauses);
        dravik::UpdateLockCleanUp::setWriteCallSpan(kTestWriteCallSpan);
        dravik::PlanLoader(dravik::openProject()).load();
        ASSERT_GT(dravik::g_taskList.count(), 0);
    }
    void TearDown() override
    {
        EXPECT_TRUE(dravik::UpdateLockCleanUp::waitForAll(60s));
        dravik::UpdateLockCleanUp::setPauses(dravik::UpdateLockCleanUp::defaultPauses());
        dravik::UpdateLockCleanUp::setWriteCallSpan(dravik::UpdateLockCleanUp::defaultWriteCallSpan());
        TwoUsersOnDemo::TearDown();
    }

    // Who holds the project's lock, as the server says; empty when nobody does.
    QString holder() const
    {
        QString user, machine;
        int since = 0;
        const int result = quorvex2()->GetLockStatus(kDemo, adminId(), adminPassword(), &user, &machine, &since);
        return result == ombrix::kServerOk ? user.trimmed() : QString();
    }

    // The PC the server names for the project's lock; empty when nobody holds it.
    QString holderMachine() const
    {
        QString user, machine;
        int since = 0;
        const int result = quorvex2()->GetLockStatus(kDemo, adminId(), adminPassword(), &user, &machine, &since);
        return result == ombrix::kServerOk ? machine.trimmed() : QString();
    }

    // Whether nobody holds the lock at some moment within wait.
    bool freeWithin(std::chrono::seconds wait) const
    {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (!holder().isEmpty()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(100ms);
        }
        return true;
    }

    // Whether another user could take the lock now (and gives it back).
    bool openToOthers() const
    {
        if (quorvex2()->LockUserUpdate(kDemo, QStringLiteral("zoe"), QStringLiteral("zoe-pw")) != ombrix::kServerOk)
            return false;
        quorvex2()->UnlockUserUpdate(kDemo, QStringLiteral("zoe"), QStringLiteral("zoe-pw"));
        return true;
    }

    testsupport::ScriptedPrompt m_told;
    dravik::PromptScope m_toldScope{ m_told };
};

// One of the program's saves: prepare reads what its window reads and makes change n; save saves it as
// the window's Ok or File > Save does, true when stored.
struct SavePath {
    std::function<void(int n)> prepare;
    std::function<bool()> save;
};

SavePath savePath(const QString& kind)
{
    if (kind == u"plan") {
        return { [](int n) {
                    dravik::g_taskList.edit(dravik::g_taskList.count() - 1)->m_strName
                        = QStringLiteral("Renamed %1").arg(n);
                },
            [] {
                return dravik::PlanSave(dravik::openProject(), dravik::session()).run()
                    == dravik::PlanSave::Outcome::Saved;
            } };
    }
    auto window = std::make_shared<dravik::recordwindows::RecordWindow>(*dravik::recordwindows::windowFor(kind));
    return { [window](int n) { EXPECT_TRUE(window->open(n)); }, [window] { return window->save(); } };
}

class EveryWayOut : public UpdateLockTest, public testing::WithParamInterface<const char*> {
protected:
    SavePath path() const { return savePath(QString::fromLatin1(GetParam())); }
};

INSTANTIATE_TEST_SUITE_P(EverySave, EveryWayOut,
    testing::Values("plan", "calendar", "risks", "resources", "phases", "details", "risklog"),
    [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The user gives up on a lock request the stalled server then grants: the grant is given back once
// the server answers, the Cancel is told as the user's own, and the changes are saved again.
TEST_P(EveryWayOut, ALockGrantedAfterTheUsersCancelIsGivenBack)
{
    FaultingProxy relay(m_standin->port());
    dravik::session().serverPort = relay.port();
    SavePath save = path();
    save.prepare(1);
    relay.spoil(kLock, Fault::HoldUntilClientGone);
    testsupport::ScriptedWaitNotice notice;
    {
        const dravik::ServerWaitNoticeScope noticeScope(notice);
        EXPECT_FALSE(save.save());
    }
    EXPECT_TRUE(dravik::UpdateLockCleanUp::waitForAll(60s));
    // The server granted the request the user gave up on, and the clean-up gave it back.
    EXPECT_GE(relay.seen(kUnlock), 1);
    EXPECT_EQ(holder(), QString());
    EXPECT_TRUE(openToOthers());
    const QString told = m_told.texts().join(u'|');
    if (QString::fromLatin1(GetParam()) == u"plan")
        EXPECT_TRUE(told.contains(QStringLiteral("you stopped waiting for the Quorvex Server"))) << told.toStdString();
    if (QString::fromLatin1(GetParam()) == u"risklog")
        EXPECT_TRUE(told.contains(QStringLiteral("wait for the Quorvex Server was cancelled"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("did not let this session"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("may stay locked"))) << told.toStdString();

    EXPECT_TRUE(save.save());
    EXPECT_EQ(holder(), QString());
}

// A conversation of the lock spoilt after the server carried it out, or before: no lock is left once
// the clean-up has run, and nobody is told of a clean-up that succeeded.
TEST_P(EveryWayOut, ALostGrantOrAFailedReleaseLeavesNoLock)
{
    struct Case {
        std::int32_t command;
        Fault fault;
        bool saved; // whether the save itself went through
    };
    const Case cases[] = {
        { kLock, Fault::DropAnswer, false },
        { kUnlock, Fault::Reset, true },
        { kUnlock, Fault::Refuse, true },
        { kUnlock, Fault::DropAnswer, true },
    };
    FaultingProxy relay(m_standin->port());
    dravik::session().serverPort = relay.port();
    int n = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << ", fault " << static_cast<int>(c.fault));
        m_told.clear();
        SavePath save = path();
        save.prepare(++n);
        relay.spoil(c.command, c.fault);
        EXPECT_EQ(save.save(), c.saved);
        EXPECT_TRUE(dravik::UpdateLockCleanUp::waitForAll(60s));
        EXPECT_EQ(holder(), QString());
        EXPECT_TRUE(openToOthers());
        EXPECT_FALSE(m_told.texts().join(u'|').contains(QStringLiteral("may stay locked")));
        if (!c.saved)
            EXPECT_TRUE(save.save());
    }
}

// A lock request the server carries out long after the program stopped waiting for it, by the user's
// Cancel or by the link's time-out, with the program still running or ended before the grant: the lock
// is given back within moments of the grant (by the next start, for a program that ended), and another
// user saves.
struct LateGrant {
    const char* name;
    const char* kind; // the save
    std::chrono::seconds after; // from the program's end of waiting to the grant
    bool timeOut; // the link's time-out ends the wait, not a Cancel
    bool programEnds; // the program ends before the grant
};

class LateGrants : public UpdateLockTest, public testing::WithParamInterface<LateGrant> {
protected:
    void SetUp() override
    {
        UpdateLockTest::SetUp();
        m_ioTimeout
            = registry::Registry::getInt(registry::Root::CurrentUser, ombrix::LinkSettings::kKey, "IoTimeoutMs");
    }
    void restoreTimeOut() const
    {
        registry::Registry::setInt(
            registry::Root::CurrentUser, ombrix::LinkSettings::kKey, "IoTimeoutMs", m_ioTimeout.value_or(60'000));
    }
    void TearDown() override
    {
        restoreTimeOut();
        UpdateLockTest::TearDown();
    }

    std::optional<std::int32_t> m_ioTimeout;
};

const LateGrant kLateGrants[] = {
    { "PlanCancel5s", "plan", 5s, false, false },
    { "PlanCancel30s", "plan", 30s, false, false },
    { "PlanCancel70s", "plan", 70s, false, false },
    { "PlanTimeOut5s", "plan", 5s, true, false },
    { "PlanTimeOut30s", "plan", 30s, true, false },
    { "PlanTimeOut70s", "plan", 70s, true, false },
    { "PlanCancel5sProgramEnded", "plan", 5s, false, true },
    { "PlanCancel30sProgramEnded", "plan", 30s, false, true },
    { "PlanCancel70sProgramEnded", "plan", 70s, false, true },
    { "PlanTimeOut5sProgramEnded", "plan", 5s, true, true },
    { "PlanTimeOut70sProgramEnded", "plan", 70s, true, true },
    { "CalendarCancel5s", "calendar", 5s, false, false },
    { "RisksCancel5s", "risks", 5s, false, false },
    { "ResourcesTimeOut5s", "resources", 5s, true, false },
    { "PhasesCancel5sProgramEnded", "phases", 5s, false, true },
    { "DetailsCancel30s", "details", 30s, false, false },
};

INSTANTIATE_TEST_SUITE_P(EveryWayTheWaitEnds, LateGrants, testing::ValuesIn(kLateGrants), rowName<LateGrant>);

TEST_P(LateGrants, ALockGrantedAfterTheProgramStoppedWaitingIsGivenBack)
{
    const LateGrant& c = GetParam();
    FaultingProxy relay(m_standin->port());
    dravik::session().serverPort = relay.port();
    SavePath save = savePath(QString::fromLatin1(c.kind));
    save.prepare(1);
    if (c.timeOut)
        registry::Registry::setInt(registry::Root::CurrentUser, ombrix::LinkSettings::kKey, "IoTimeoutMs", 1500);
    relay.spoil(kLock, Fault::HoldUntilClientGone, 1, c.after);
    testsupport::ScriptedWaitNotice notice(!c.timeOut);
    {
        const dravik::ServerWaitNoticeScope noticeScope(notice);
        EXPECT_FALSE(save.save());
    }
    restoreTimeOut();
    const QString told = m_told.texts().join(u'|');
    EXPECT_FALSE(told.contains(QStringLiteral("did not let this session"))) << told.toStdString();
    if (c.kind == std::string("plan")) {
        EXPECT_TRUE(told.contains(c.timeOut ? QStringLiteral("was lost while this session asked")
                                            : QStringLiteral("you stopped waiting for the Quorvex Server")))
            << told.toStdString();
    }
    if (c.programEnds)
        dravik::UpdateLockCleanUp::stopAll();

    // The request reaches the server and is granted.
    const auto until = std::chrono::steady_clock::now() + c.after + 60s;
    while (relay.passed(kLock) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(100ms);
    ASSERT_EQ(relay.passed(kLock), 1);
    if (c.programEnds) {
        // Nothing of the ended program watches any more: its next start gives the lock back.
        EXPECT_EQ(holder(), adminId());
        const testsupport::TempDir folder;
        ASSERT_TRUE(dravik::LoginProcess::run(
            kDemo, adminId(), adminPassword(), false, QString::fromStdString(folder.path().string()), {}));
    }
    EXPECT_TRUE(freeWithin(15s)) << "held by " << holder().toStdString();
    EXPECT_TRUE(dravik::UpdateLockCleanUp::waitForAll(60s));
    EXPECT_TRUE(openToOthers());
    EXPECT_FALSE(m_told.texts().join(u'|').contains(QStringLiteral("may stay locked")));
    EXPECT_TRUE(save.save());
    EXPECT_EQ(holder(), QString());
}

// A release the server refuses every time: the user is told once that the project may stay locked and
// how it is released, and the next save gives it back; the release that gave up then ends.
TEST_F(UpdateLockTest, AReleaseThatNeverGoesIsToldOnceAndTheNextSaveGivesTheLockBack)
{
    FaultingProxy relay(m_standin->port());
    dravik::session().serverPort = relay.port();
    SavePath save = savePath(QStringLiteral("plan"));
    save.prepare(1);
    relay.spoil(kUnlock, Fault::Refuse, 1000);
    EXPECT_TRUE(save.save());
    EXPECT_TRUE(dravik::UpdateLockCleanUp::waitFor(dravik::UpdateLockCleanUp::Which::Releases, 60s));
    EXPECT_EQ(holder(), adminId());
    ASSERT_EQ(m_told.texts().filter(QStringLiteral("may stay locked")).size(), 1)
        << m_told.texts().join(u'|').toStdString();
    EXPECT_TRUE(m_told.texts().join(u'|').contains(QStringLiteral("Options > Unlock Project")));

    dravik::session().serverPort = m_standin->port();
    save.prepare(2);
    EXPECT_TRUE(save.save());
    EXPECT_EQ(holder(), QString());
    // The release that gave up, still trying through the relay, finds the lock it noted gone.
    EXPECT_TRUE(dravik::UpdateLockCleanUp::waitForAll(60s));
}

// How a test makes another PC of the same user for a program of the user's.
enum class PcMade {
    Preload, // the program reads an adapter address of its own through other_machine_preload
    Namespace, // the program runs in a network namespace whose only adapter carries that address
};

// Another PC of the same user: a data folder of its own, and an adapter address of its own.
class OtherMachine {
public:
    explicit OtherMachine(PcMade made = PcMade::Preload)
        : m_made(made)
    {
    }
    static QString name() { return QStringLiteral("02-AA-00-00-0B-0B"); }
    // Why this machine cannot make such a PC; empty when it can.
    QString unavailable() const
    {
        return m_made == PcMade::Namespace ? testsupport::MachineNamespace::unavailableReason() : QString();
    }
    // Starts program on this PC, reaching the server at port, given as its first argument.
    void start(QProcess& process, const QString& program, std::uint16_t port, const QStringList& arguments)
    {
        const QString home = QString::fromStdString(m_home.path().string());
        if (m_made == PcMade::Preload) {
            process.setProcessEnvironment(
                testsupport::otherMachineEnvironment(QStringLiteral(OTHER_MACHINE_PRELOAD), home, kAdapter));
            process.start(program, QStringList{ QString::number(port) } + arguments);
            return;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home);
        process.setProcessEnvironment(env);
        m_namespace = std::make_unique<testsupport::MachineNamespace>(port, kAdapter);
        m_namespace->start(process, program, QStringList{ testsupport::MachineNamespace::portArgument() } + arguments);
    }

private:
    static constexpr const char* kAdapter = "02AA00000B0B";
    PcMade m_made;
    testsupport::TempDir m_home;
    std::unique_ptr<testsupport::MachineNamespace> m_namespace;
};

const char* pcMadeName(PcMade made)
{
    return made == PcMade::Preload ? "Preload" : "Namespace";
}

void PrintTo(PcMade made, std::ostream* os)
{
    *os << pcMadeName(made);
}

// Another program of this user, in a process of its own, holding the lock as a save does.
class HolderProgram {
public:
    // On pc when given, else on this machine. later: signed in, it takes the lock only at take().
    HolderProgram(std::uint16_t port, const QString& user, const QString& password, OtherMachine* pc = nullptr,
        bool later = false)
    {
        QStringList arguments{ kDemo, user, password };
        if (later)
            arguments << QStringLiteral("later");
        if (pc)
            pc->start(m_process, QStringLiteral(UPDATE_LOCK_HOLDER), port, arguments);
        else
            m_process.start(QStringLiteral(UPDATE_LOCK_HOLDER), QStringList{ QString::number(port) } + arguments);
        EXPECT_TRUE(m_process.waitForStarted(30000));
        EXPECT_EQ(line(), later ? QStringLiteral("ready") : QStringLiteral("held -406"))
            << m_process.readAllStandardError().toStdString();
    }
    ~HolderProgram()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000))
            m_process.kill();
        m_process.waitForFinished();
    }
    HolderProgram(const HolderProgram&) = delete;
    HolderProgram& operator=(const HolderProgram&) = delete;

    void take()
    {
        m_process.write("take\n");
        m_process.waitForBytesWritten(30000);
        EXPECT_EQ(line(), QStringLiteral("held -406"));
    }
    void release()
    {
        m_process.write("release\n");
        m_process.waitForBytesWritten(30000);
    }
    QString line()
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(60000))
                return {};
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    void kill()
    {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished(30000);
    }

private:
    QProcess m_process;
};

class OneUsersPrograms : public UpdateLockTest {
protected:
    bool signIn(const QString& user, const QString& password)
    {
        const testsupport::TempDir folder;
        return dravik::LoginProcess::run(
            kDemo, user, password, false, QString::fromStdString(folder.path().string()), {});
    }
};

// A second program of the user signs in while the first holds the lock for its save: the lock stays
// the first's, the other user is still kept out, and the first gives it back itself.
TEST_F(OneUsersPrograms, ASecondProgramSigningInLeavesTheFirstOnesLockAlone)
{
    HolderProgram first(m_standin->port(), adminId(), adminPassword());
    ASSERT_TRUE(signIn(adminId(), adminPassword()));
    EXPECT_EQ(holder(), adminId());
    EXPECT_FALSE(openToOthers());
    first.release();
    EXPECT_EQ(first.line(), QStringLiteral("released"));
    EXPECT_EQ(holder(), QString());
}

// A program killed while it held the lock: another user's sign-in leaves it, this user's next start on
// this machine releases it.
TEST_F(OneUsersPrograms, ALockOfAKilledProgramIsReleasedAtTheUsersNextStart)
{
    {
        HolderProgram first(m_standin->port(), adminId(), adminPassword());
        first.kill();
    }
    EXPECT_EQ(holder(), adminId());
    // The other user meets the lock as every other user does while it is held.
    ASSERT_TRUE(signIn(QStringLiteral("zoe"), QStringLiteral("zoe-pw")));
    EXPECT_EQ(holder(), adminId());
    m_told.clear();
    ASSERT_TRUE(signIn(adminId(), adminPassword()));
    EXPECT_EQ(holder(), QString());
    EXPECT_TRUE(m_told.texts().filter(QStringLiteral("lock")).isEmpty()) << m_told.texts().join(u'|').toStdString();
}

// A program of this machine killed while it held the lock, whose lock was released since and then taken
// by a live save of the same user on another PC: the next sign-in here leaves that save's lock alone.
class OnAnotherPc : public OneUsersPrograms, public testing::WithParamInterface<PcMade> {
protected:
    void SetUp() override
    {
        OneUsersPrograms::SetUp();
        if (const QString why = OtherMachine(GetParam()).unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }
};

INSTANTIATE_TEST_SUITE_P(EitherWayOfMakingIt, OnAnotherPc, testing::Values(PcMade::Preload, PcMade::Namespace),
    [](const testing::TestParamInfo<PcMade>& info) { return std::string(pcMadeName(info.param)); });

TEST_P(OnAnotherPc, ASignInReleasesNoLockOfAnotherMachine)
{
    {
        HolderProgram killed(m_standin->port(), adminId(), adminPassword());
        killed.kill();
    }
    ASSERT_EQ(holder(), adminId());
    // The project's administrator gives it back by hand.
    ASSERT_EQ(quorvex2()->UnlockUserUpdate(kDemo, adminId(), adminPassword()), ombrix::kServerOk);
    OtherMachine pcA(GetParam());
    HolderProgram live(m_standin->port(), adminId(), adminPassword(), &pcA);
    ASSERT_EQ(holderMachine(), OtherMachine::name());

    ASSERT_TRUE(signIn(adminId(), adminPassword()));
    EXPECT_EQ(holder(), adminId());
    EXPECT_EQ(holderMachine(), OtherMachine::name());
    EXPECT_FALSE(openToOthers());
    live.release();
    EXPECT_EQ(live.line(), QStringLiteral("released"));
    EXPECT_EQ(holder(), QString());
}

// A release this program retries, after which another PC of the same user took the lock: the retry
// finds the lock is no longer the one this program took, and leaves it.
TEST_F(UpdateLockTest, AReleaseRetriedLeavesALockAnotherMachineTookSince)
{
    dravik::UpdateLockCleanUp::setPauses({ 300ms, 4s, 4s });
    FaultingProxy relay(m_standin->port());
    dravik::session().serverPort = relay.port();
    dravik::ProjectUpdateLock lock = dravik::ProjectUpdateLock::take();
    ASSERT_TRUE(lock.held());
    relay.spoil(kUnlock, Fault::Refuse, 1000);
    lock.release();
    // The other PC's program, through a link that names its own adapter address.
    FaultingProxy pcA(m_standin->port());
    pcA.actAsMachine({ 0x02, 0xAA, 0x00, 0x00, 0x0B, 0x0B });
    ASSERT_EQ(quorvex2At(pcA.port())->LockUserUpdate(kDemo, adminId(), adminPassword()), ombrix::kServerOk);
    EXPECT_TRUE(dravik::UpdateLockCleanUp::waitForAll(60s));
    EXPECT_EQ(holder(), adminId());
    EXPECT_EQ(holderMachine(), OtherMachine::name());
}

// The user's other program, on this PC or another, saving: a save waits for it as it would for another
// user's, its waiting window says whom it waits for, and it goes through once the other is done.
struct OtherProgram {
    const char* name;
    bool otherPc;
    const char* kind; // the save that waits
    const char* waitingFor; // in the waiting window
    PcMade made = PcMade::Preload; // how the other PC is made
};

class TheUsersOtherProgram : public OneUsersPrograms, public testing::WithParamInterface<OtherProgram> { };

const OtherProgram kOtherPrograms[] = {
    { "OnThisPc", false, "calendar", "Waiting for your other program on this PC" },
    { "OnAnotherPc", true, "plan", "Waiting for your program on the PC '02-AA-00-00-0B-0B'" },
    { "OnAnotherPcOfItsOwnNetwork", true, "plan", "Waiting for your program on the PC '02-AA-00-00-0B-0B'",
        PcMade::Namespace },
};

INSTANTIATE_TEST_SUITE_P(EitherPc, TheUsersOtherProgram, testing::ValuesIn(kOtherPrograms), rowName<OtherProgram>);

TEST_P(TheUsersOtherProgram, ASaveWaitsForItsSaveAndSaysWhomItWaitsFor)
{
    const OtherProgram& c = GetParam();
    OtherMachine pc(c.made);
    if (const QString why = pc.unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    HolderProgram first(m_standin->port(), adminId(), adminPassword(), c.otherPc ? &pc : nullptr);
    SavePath save = savePath(QString::fromLatin1(c.kind));
    save.prepare(1);
    bool releasedFirst = false;
    QTimer::singleShot(1500ms, [&] {
        releasedFirst = true;
        first.release();
    });
    testsupport::ScriptedWaitNotice notice(false);
    {
        const dravik::ServerWaitNoticeScope noticeScope(notice);
        EXPECT_TRUE(save.save());
    }
    EXPECT_TRUE(releasedFirst);
    EXPECT_EQ(holder(), QString());
    ASSERT_FALSE(notice.showings().empty());
    EXPECT_TRUE(notice.showings().front().text.contains(QString::fromLatin1(c.waitingFor)))
        << notice.showings().front().text.toStdString();
}

// A lock held far longer than a save takes: the refusal says it may have been left behind and who can
// release it; a young one does not.
TEST(LockRefusal, ALockHeldForTenMinutesAndMoreIsToldAsPossiblyLeftBehind)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QString old = dravik::ProjectUpdateLock::refusalText(
        QStringLiteral("plan"), QStringLiteral("ann"), QStringLiteral("PC-1"), static_cast<int>(now - 11 * 60));
    EXPECT_TRUE(old.contains(QStringLiteral("left by a program that ended"))) << old.toStdString();
    EXPECT_TRUE(old.contains(QStringLiteral("Options > Unlock Project")));
    const QString young = dravik::ProjectUpdateLock::refusalText(
        QStringLiteral("plan"), QStringLiteral("ann"), QStringLiteral("PC-1"), static_cast<int>(now - 60));
    EXPECT_FALSE(young.contains(QStringLiteral("left by a program"))) << young.toStdString();
}

// Waits until pred holds, for a minute at most.
bool soon(const std::function<bool()>& pred)
{
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The rows of the lock's life that an answer the program cannot read, a grant lost before the writes,
// a late grant of another PC and the program's end take. Each row is a save of the program's against
// the stand-in through a relay that spoils one conversation at one moment, and ends with what the
// server holds.
class LockLife : public UpdateLockTest {
protected:
    // zoe, another user, adds a holiday to the calendar under a lock of her own.
    void zoeAddsAHoliday() const { EXPECT_TRUE(zoeTriesToAddAHoliday()); }
    // The same, once: false, changing nothing, when another holds the project.
    bool zoeTriesToAddAHoliday() const
    {
        const QString zoe = QStringLiteral("zoe");
        const QString pw = QStringLiteral("zoe-pw");
        if (quorvex2()->LockUserUpdate(kDemo, zoe, pw) != ombrix::kServerOk)
            return false;
        QString rep, res, ver;
        EXPECT_EQ(
            ombrix()->ReadReportDetails(kDemo, zoe, pw, dravik::kCalendarRecord, &rep, &res, &ver), ombrix::kServerOk);
        dravik::HolidayLists lists = dravik::HolidayCalendarText::read(rep).lists;
        lists.dated.append(dravik::DateHoliday{ 24, 12, 2027, QStringLiteral("by zoe") });
        EXPECT_EQ(ombrix()->WriteReportInfo(kDemo, zoe, pw, dravik::kCalendarRecord,
                      dravik::HolidayCalendarText::write(lists), res, ver, dravik::ReservedRecordIo::kRep),
            ombrix::kServerOk);
        EXPECT_EQ(quorvex2()->UnlockUserUpdate(kDemo, zoe, pw), ombrix::kServerOk);
        return true;
    }
    // Whether the calendar holds a holiday named name.
    bool calendarHolds(const QString& name) const
    {
        QString rep, res, ver;
        EXPECT_EQ(
            ombrix()->ReadReportDetails(kDemo, adminId(), adminPassword(), dravik::kCalendarRecord, &rep, &res, &ver),
            ombrix::kServerOk);
        for (const dravik::DateHoliday& h : dravik::HolidayCalendarText::read(rep).lists.dated)
            if (h.comment == name)
                return true;
        return false;
    }
    static bool noted() { return dravik::UpdateLockNote::read(dravik::UpdateLockPlace::ofSession()).has_value(); }
    int toldWith(const QString& words) const { return static_cast<int>(m_told.texts().filter(words).size()); }
};

// The release's unlock is carried out but its answer lost; another user takes the lock; the next answer
// says "locked" and names nobody. That answer is no lock of this program's: the other user's lock stays.
TEST_F(LockLife, ALockWhoseHolderIsNotNamedIsNeverReleasedAsThisProgramsOwn)
{
    dravik::UpdateLockCleanUp::setPauses({ 1500ms, 500ms, 500ms, 500ms });
    FaultingProxy relay(m_standin->port());
    dravik::session().serverPort = relay.port();
    SavePath save = savePath(QStringLiteral("calendar"));
    save.prepare(1);
    relay.spoil(kUnlock, Fault::DropAnswer);
    std::thread zoe([&] {
        ASSERT_TRUE(soon([&] { return relay.passed(kUnlock) == 1; }));
        ASSERT_EQ(
            quorvex2()->LockUserUpdate(kDemo, QStringLiteral("zoe"), QStringLiteral("zoe-pw")), ombrix::kServerOk);
        relay.spoil(kStatus, Fault::LockedWithoutHolder);
    });
    EXPECT_TRUE(save.save());
    zoe.join();
    EXPECT_TRUE(dravik::UpdateLockCleanUp::waitForAll(60s));
    EXPECT_EQ(relay.seen(kUnlock), 1);
    EXPECT_EQ(holder(), QStringLiteral("zoe"));
    EXPECT_EQ(toldWith(QStringLiteral("may stay locked")), 0) << m_told.texts().join(u'|').toStdString();
    quorvex2()->UnlockUserUpdate(kDemo, QStringLiteral("zoe"), QStringLiteral("zoe-pw"));
}

// A lock flag the module cannot read (2) where the release asks who holds the project: it is not "free".
// Nothing is released on it, the note stays, the user is told once; once the answer reads again, the
// next save gives the lock back.
TEST_F(LockLife, AnUnreadableLockFlagAtTheReleaseKeepsTheLockNotedAndIsToldOnce)
{
    FaultingProxy relay(m_standin->port());
    dravik::session().serverPort = relay.port();
    SavePath save = savePath(QStringLiteral("calendar"));
    save.prepare(1);
    // The write lands at once; its answer comes a moment later, once every question after it meets a
    // flag of 2.
    relay.spoil(kWrite, Fault::DelayAnswer, 1, 1000ms);
    std::thread flagTwo([&] {
        ASSERT_TRUE(soon([&] { return relay.passed(kWrite) == 1; }));
        relay.spoil(kStatus, Fault::LockFlagTwo, 1000);
    });
    EXPECT_TRUE(save.save());
    flagTwo.join();
    EXPECT_TRUE(dravik::UpdateLockCleanUp::waitFor(dravik::UpdateLockCleanUp::Which::Releases, 60s));
    EXPECT_EQ(relay.seen(kUnlock), 0);
    EXPECT_EQ(holder(), adminId());
    EXPECT_TRUE(noted());
    EXPECT_EQ(toldWith(QStringLiteral("may stay locked")), 1) << m_told.texts().join(u'|').toStdString();

    relay.stopSpoiling(kStatus);
    save.prepare(2);
    EXPECT_TRUE(save.save());
    EXPECT_TRUE(dravik::UpdateLockCleanUp::waitForAll(60s));
    EXPECT_EQ(holder(), QString());
    EXPECT_FALSE(noted());
}

// The same flag right after the grant: the save cannot tell its grant from another and writes nothing;
// the lock is watched and given back once the server names it.
TEST_F(LockLife, AnUnreadableLockFlagAfterTheGrantWritesNothingAndTheLockGoesBackOnceNamed)
{
    FaultingProxy relay(m_standin->port());
    dravik::session().serverPort = relay.port();
    SavePath save = savePath(QStringLiteral("calendar"));
    save.prepare(1);
    relay.spoil(kStatus, Fault::LockFlagTwo, 1000);
    EXPECT_FALSE(save.save());
    EXPECT_EQ(relay.seen(kWrite), 0);
    EXPECT_FALSE(calendarHolds(QStringLiteral("by ") + adminId()));
    EXPECT_EQ(holder(), adminId());
    EXPECT_TRUE(noted());
    EXPECT_EQ(relay.seen(kUnlock), 0);
    relay.stopSpoiling(kStatus);
    EXPECT_TRUE(freeWithin(15s)) << "held by " << holder().toStdString();
    EXPECT_TRUE(dravik::UpdateLockCleanUp::waitForAll(60s));
    EXPECT_TRUE(save.save());
    EXPECT_EQ(holder(), QString());
}

// "Free" at every question right after the grant. When this user's other PC gave back the lock the
// grant had replaced, the project is free indeed: the save asks for the lock again and saves. When the
// server says "free" whatever happens, the grant cannot be placed: nothing is written, the lock stays
// noted and watched, and goes back once the server names it.
struct FreeAfterGrantRow {
    const char* name;
    bool freeAtEveryQuestion; // the relay answers "free"; otherwise the other PC gives the lock back
};

class FreeAfterTheGrant : public LockLife, public testing::WithParamInterface<FreeAfterGrantRow> { };

const FreeAfterGrantRow kFreeAfterGrant[] = {
    { "GivenBackByThisUsersOtherPc", false },
    { "AnsweredAtEveryQuestion", true },
};

INSTANTIATE_TEST_SUITE_P(EitherWay, FreeAfterTheGrant, testing::ValuesIn(kFreeAfterGrant), rowName<FreeAfterGrantRow>);

TEST_P(FreeAfterTheGrant, IsAskedForAgainAndNothingIsWrittenUnderAGrantNobodyNames)
{
    const FreeAfterGrantRow& r = GetParam();
    FaultingProxy relay(m_standin->port());
    dravik::session().serverPort = relay.port();
    SavePath save = savePath(QStringLiteral("calendar"));
    save.prepare(1);
    std::thread otherPc;
    if (r.freeAtEveryQuestion) {
        relay.spoil(kStatus, Fault::NotLocked, 1000);
    } else {
        // The grant is carried out at once and its answer comes later; meanwhile the other PC, whose
        // lock the grant replaced, ends its save and gives the lock back.
        relay.spoil(kLock, Fault::DelayAnswer, 1, 3000ms);
        otherPc = std::thread([&] {
            ASSERT_TRUE(soon([&] { return holder() == adminId(); }));
            EXPECT_EQ(quorvex2()->UnlockUserUpdate(kDemo, adminId(), adminPassword()), ombrix::kServerOk);
        });
    }
    const bool saved = save.save();
    if (otherPc.joinable())
        otherPc.join();
    if (!r.freeAtEveryQuestion) {
        EXPECT_TRUE(saved) << m_told.texts().join(u'|').toStdString();
        EXPECT_TRUE(calendarHolds(QStringLiteral("by ") + adminId()));
        EXPECT_TRUE(dravik::UpdateLockCleanUp::waitForAll(60s));
        EXPECT_EQ(holder(), QString());
        EXPECT_FALSE(noted());
        return;
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(relay.seen(kWrite), 0);
    EXPECT_EQ(toldWith(QStringLiteral("\"free\" right after the grant")), 1) << m_told.texts().join(u'|').toStdString();
    EXPECT_EQ(holder(), adminId());
    EXPECT_TRUE(noted());
    relay.stopSpoiling(kStatus);
    EXPECT_TRUE(freeWithin(15s)) << "held by " << holder().toStdString();
    EXPECT_TRUE(dravik::UpdateLockCleanUp::waitForAll(60s));
    EXPECT_TRUE(save.save());
    EXPECT_EQ(holder(), QString());
}

// Between the save's read and its write, the same user's other PC is granted the lock late, its watch
// gives it back, and another user saves a holiday. The save finds right before its writes that the
// server no longer names its grant: it writes nothing, takes the lock again, reads again, and both
// holidays are kept. The other PC is a relay that opens its connections with another adapter address,
// or a program of the user's on a PC of its own.
struct GrantBetweenRow {
    const char* name;
    std::optional<PcMade> program; // none: the relay asks for the grant
};

class GrantBetween : public LockLife, public testing::WithParamInterface<GrantBetweenRow> { };

const GrantBetweenRow kGrantsBetween[] = {
    { "RelayWithAnotherAddress", std::nullopt },
    { "ProgramWithAnotherAddress", PcMade::Preload },
    { "ProgramOnItsOwnNetwork", PcMade::Namespace },
};

INSTANTIATE_TEST_SUITE_P(EachOtherPc, GrantBetween, testing::ValuesIn(kGrantsBetween), rowName<GrantBetweenRow>);

TEST_P(GrantBetween, ASaveWhoseGrantWentBeforeItsWritesReadsAgainAndAThirdUsersChangeSurvives)
{
    const std::optional<PcMade> program = GetParam().program;
    if (program)
        if (const QString why = OtherMachine(*program).unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    FaultingProxy relay(m_standin->port());
    dravik::session().serverPort = relay.port();
    SavePath save = savePath(QStringLiteral("calendar"));
    save.prepare(1);
    const int readsBefore = relay.passed(kRead);
    relay.spoil(kRead, Fault::DelayAnswer, 1, 3000ms);
    std::atomic<bool> otherPcReady{ false };
    std::thread between([&] {
        if (!program) {
            otherPcReady = true;
            ASSERT_TRUE(soon([&] { return relay.passed(kRead) > readsBefore; }));
            FaultingProxy otherPc(m_standin->port());
            otherPc.actAsMachine({ 0x02, 0xAA, 0x00, 0x00, 0x0B, 0x0B });
            ASSERT_EQ(quorvex2At(otherPc.port())->LockUserUpdate(kDemo, adminId(), adminPassword()), ombrix::kServerOk);
            ASSERT_EQ(
                quorvex2At(otherPc.port())->UnlockUserUpdate(kDemo, adminId(), adminPassword()), ombrix::kServerOk);
        } else {
            // Signed in before the save starts, so that its grant lands while the save's read is held.
            OtherMachine pc(*program);
            HolderProgram other(m_standin->port(), adminId(), adminPassword(), &pc, true);
            otherPcReady = true;
            ASSERT_TRUE(soon([&] { return relay.passed(kRead) > readsBefore; }));
            other.take();
            EXPECT_EQ(holderMachine(), OtherMachine::name());
            other.release();
            EXPECT_EQ(other.line(), QStringLiteral("released"));
        }
        zoeAddsAHoliday();
    });
    EXPECT_TRUE(soon([&] { return otherPcReady.load(); }));
    EXPECT_TRUE(save.save());
    between.join();
    EXPECT_TRUE(calendarHolds(QStringLiteral("by zoe")));
    EXPECT_TRUE(calendarHolds(QStringLiteral("by ") + adminId()));
    EXPECT_GE(relay.seen(kRead), readsBefore + 2);
    EXPECT_TRUE(dravik::UpdateLockCleanUp::waitForAll(60s));
    EXPECT_EQ(holder(), QString());
}

// This PC's request lands late, while the same user's other PC held the lock for a save that the server
// lets on writing under the new grant: the grant is kept while that save may still write, then given back.
TEST_F(LockLife, ALateGrantThatReplacedAnotherPcsLockIsKeptWhileThatPcMayBeWriting)
{
    dravik::UpdateLockCleanUp::setWriteCallSpan(5s);
    FaultingProxy relay(m_standin->port());
    dravik::session().serverPort = relay.port();
    FaultingProxy otherPc(m_standin->port());
    otherPc.actAsMachine({ 0x02, 0xAA, 0x00, 0x00, 0x0B, 0x0B });
    SavePath save = savePath(QStringLiteral("calendar"));
    save.prepare(1);
    relay.spoil(kLock, Fault::HoldUntilClientGone, 1, 2s);
    // The other PC takes the lock for its save while this one's request is on its way, before the user
    // gives up on it.
    bool otherPcSaves = false;
    std::thread otherPcSave([&] {
        ASSERT_TRUE(soon([&] { return relay.seen(kLock) == 1; }));
        otherPcSaves
            = quorvex2At(otherPc.port())->LockUserUpdate(kDemo, adminId(), adminPassword()) == ombrix::kServerOk;
    });
    testsupport::ScriptedWaitNotice notice;
    notice.onShow = [&] {
        if (otherPcSave.joinable())
            otherPcSave.join();
    };
    {
        const dravik::ServerWaitNoticeScope noticeScope(notice);
        EXPECT_FALSE(save.save());
    }
    if (otherPcSave.joinable())
        otherPcSave.join();
    ASSERT_TRUE(otherPcSaves);
    ASSERT_TRUE(soon([&] { return relay.passed(kLock) == 1; }));
    EXPECT_NE(holderMachine(), OtherMachine::name());
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(holder(), adminId());
    EXPECT_NE(holderMachine(), OtherMachine::name());
    EXPECT_TRUE(freeWithin(30s)) << "held by " << holder().toStdString();
}

// A note left by a program that no longer runs, of a request noted at a moment still to come (the clock
// was set back since): the request is as old as now, and the watch ends with the watch's limit, not a day
// later.
TEST_F(LockLife, ANoteFromTheFutureIsWatchedOnlyForTheWatchsLimit)
{
    dravik::UpdateLockCleanUp::setWatchLimit(3s);
    dravik::UpdateLockNote note;
    note.place = dravik::UpdateLockPlace::ofSession();
    note.holder = { 0x7FFFFFF0, 1 };
    note.taken = QDateTime::currentSecsSinceEpoch() + 24 * 3600;
    ASSERT_TRUE(note.write());
    const testsupport::TempDir folder;
    ASSERT_TRUE(dravik::LoginProcess::run(
        kDemo, adminId(), adminPassword(), false, QString::fromStdString(folder.path().string()), {}));
    EXPECT_TRUE(dravik::UpdateLockCleanUp::waitForAll(60s));
    EXPECT_FALSE(noted());
    EXPECT_EQ(holder(), QString());
    dravik::UpdateLockCleanUp::setWatchLimit(dravik::UpdateLockCleanUp::defaultWatchLimit());
}

// The program ends while its lock may be held: a request whose answer was lost and whose grant every
// release since was refused, or a request the user stopped waiting for that the server has not carried
// out yet. It says once what other users meet, keeps its note, and the next start gives the lock back.
struct EndingRow {
    const char* name;
    Fault lockFault;
    std::chrono::milliseconds grantAfter;
    bool releasesRefused;
};

class ProgramEnds : public LockLife, public testing::WithParamInterface<EndingRow> { };

const EndingRow kEndings[] = {
    { "GrantSeenButEveryReleaseRefused", Fault::DropAnswer, 0ms, true },
    { "RequestStillOnItsWay", Fault::HoldUntilClientGone, 3000ms, false },
};

INSTANTIATE_TEST_SUITE_P(EveryWayTheLockMayStay, ProgramEnds, testing::ValuesIn(kEndings), rowName<EndingRow>);

TEST_P(ProgramEnds, TheEndSaysOnceThatTheProjectStaysLockedAndTheNextStartReleasesIt)
{
    const EndingRow& r = GetParam();
    FaultingProxy relay(m_standin->port());
    dravik::session().serverPort = relay.port();
    SavePath save = savePath(QStringLiteral("calendar"));
    save.prepare(1);
    relay.spoil(kLock, r.lockFault, 1, r.grantAfter);
    if (r.releasesRefused)
        relay.spoil(kUnlock, Fault::Refuse, 1000);
    testsupport::ScriptedWaitNotice notice;
    {
        const dravik::ServerWaitNoticeScope noticeScope(notice);
        EXPECT_FALSE(save.save());
    }
    if (r.releasesRefused) {
        ASSERT_TRUE(soon([&] { return relay.seen(kUnlock) >= 1; }));
    }
    m_told.clear();
    dravik::UpdateLockCleanUp::stopAll();
    EXPECT_EQ(toldWith(QStringLiteral("The project 'Demo' stays locked for other users")), 1)
        << m_told.texts().join(u'|').toStdString();
    EXPECT_TRUE(noted());

    relay.stopSpoiling(kUnlock);
    ASSERT_TRUE(soon([&] { return relay.passed(kLock) == 1; }));
    EXPECT_EQ(holder(), adminId());
    const testsupport::TempDir folder;
    ASSERT_TRUE(dravik::LoginProcess::run(
        kDemo, adminId(), adminPassword(), false, QString::fromStdString(folder.path().string()), {}));
    EXPECT_TRUE(freeWithin(15s)) << "held by " << holder().toStdString();
}

// A server that names PCs by plain names ("OFFICE-A"): a grant named so cannot be told from another PC's
// of this user, whose save the server lets write under it. The save writes nothing under it, says so in
// the program's own words, and the grant goes back once the server names this PC again.
struct PlainNamesRow {
    const char* name;
    bool otherPcSaving; // the user's other PC holds the lock for a save, its read done and its write to come
};

class PlainPcNames : public LockLife, public testing::WithParamInterface<PlainNamesRow> { };

const PlainNamesRow kPlainNames[] = {
    { "ThisPcNamedPlainly", false },
    { "BothPcsNamedPlainlyWhileTheOtherSaves", true },
};

INSTANTIATE_TEST_SUITE_P(EachServer, PlainPcNames, testing::ValuesIn(kPlainNames), rowName<PlainNamesRow>);

TEST_P(PlainPcNames, AGrantNamedByAPlainPcNameIsNeverThisPcsAndWritesNothing)
{
    const PlainNamesRow& r = GetParam();
    FaultingProxy relay(m_standin->port());
    dravik::session().serverPort = relay.port();
    // How the stand-in names this PC: the PC of the test's own connections, as of the program's.
    ASSERT_EQ(quorvex2()->LockUserUpdate(kDemo, adminId(), adminPassword()), ombrix::kServerOk);
    const std::string thisPc = holderMachine().toStdString();
    ASSERT_EQ(quorvex2()->UnlockUserUpdate(kDemo, adminId(), adminPassword()), ombrix::kServerOk);
    relay.namePcs({ { thisPc, "OFFICE-A" }, { OtherMachine::name().toStdString(), "OFFICE-B" } });
    FaultingProxy otherPc(m_standin->port());
    otherPc.actAsMachine({ 0x02, 0xAA, 0x00, 0x00, 0x0B, 0x0B });
    QString rep, res, ver;
    if (r.otherPcSaving) {
        ASSERT_EQ(quorvex2At(otherPc.port())->LockUserUpdate(kDemo, adminId(), adminPassword()), ombrix::kServerOk);
        ASSERT_EQ(ombrixAt(otherPc.port())
                      ->ReadReportDetails(kDemo, adminId(), adminPassword(), dravik::kCalendarRecord, &rep, &res, &ver),
            ombrix::kServerOk);
    }
    SavePath save = savePath(QStringLiteral("calendar"));
    save.prepare(1);
    const bool saved = save.save();
    if (r.otherPcSaving) {
        // The other PC's write lands, as the server lets every program of the lock's holder write.
        EXPECT_EQ(ombrixAt(otherPc.port())
                      ->WriteReportInfo(kDemo, adminId(), adminPassword(), dravik::kCalendarRecord, rep, res, ver,
                          dravik::ReservedRecordIo::kRep),
            ombrix::kServerOk);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(relay.seen(kWrite), 0);
    // A change told saved is kept.
    if (saved)
        EXPECT_TRUE(calendarHolds(QStringLiteral("by ") + adminId()));
    EXPECT_EQ(toldWith(QStringLiteral("a PC name without an adapter address")), 1)
        << m_told.texts().join(u'|').toStdString();
    EXPECT_EQ(toldWith(QStringLiteral("returned error")), 0) << m_told.texts().join(u'|').toStdString();
    EXPECT_EQ(relay.seen(kUnlock), 0);
    EXPECT_TRUE(noted());

    relay.namePcs({});
    EXPECT_TRUE(freeWithin(30s)) << "held by " << holder().toStdString();
    EXPECT_TRUE(dravik::UpdateLockCleanUp::waitForAll(60s));
    zoeAddsAHoliday();
    EXPECT_TRUE(save.save());
    EXPECT_TRUE(calendarHolds(QStringLiteral("by zoe")));
    EXPECT_TRUE(calendarHolds(QStringLiteral("by ") + adminId()));
    EXPECT_EQ(holder(), QString());
}

// This PC's request is granted late, after the same user's other PC took the lock for a save and read
// what it will write back. Whether or not the watch looked while the other PC held it, the grant is kept
// for the longest a write call may take, so the other PC's write cannot land after a third user's save;
// then it is given back, and the third user's change survives.
struct LateOverOtherPcRow {
    const char* name;
    bool watchLooksWhileOtherPcHolds;
    std::chrono::milliseconds pause; // between the watch's looks
};

class LateGrantOverOtherPc : public LockLife, public testing::WithParamInterface<LateOverOtherPcRow> { };

const LateOverOtherPcRow kLateOverOtherPc[] = {
    { "WatchSawTheOtherPc", true, 300ms },
    { "WatchNeverSawTheOtherPc", false, 3000ms },
};

INSTANTIATE_TEST_SUITE_P(
    EitherWayTheWatchLooked, LateGrantOverOtherPc, testing::ValuesIn(kLateOverOtherPc), rowName<LateOverOtherPcRow>);

TEST_P(LateGrantOverOtherPc, IsKeptUntilAWriteItMayHaveReplacedCanNoLongerLandAndAThirdUsersChangeSurvives)
{
    const LateOverOtherPcRow& r = GetParam();
    // Far longer than the steps below take, far shorter than a test may run.
    dravik::UpdateLockCleanUp::setWriteCallSpan(15s);
    dravik::UpdateLockCleanUp::setPauses({ r.pause });
    FaultingProxy relay(m_standin->port());
    dravik::session().serverPort = relay.port();
    FaultingProxy otherPc(m_standin->port());
    otherPc.actAsMachine({ 0x02, 0xAA, 0x00, 0x00, 0x0B, 0x0B });
    SavePath save = savePath(QStringLiteral("calendar"));
    save.prepare(1);
    relay.spoil(kLock, Fault::HoldUntilClientGone, 1, 3600s);
    const int asksBefore = relay.seen(kStatus);
    testsupport::ScriptedWaitNotice notice;
    {
        const dravik::ServerWaitNoticeScope noticeScope(notice);
        EXPECT_FALSE(save.save());
    }
    // The save asked once before its request; the watch's first look follows, the project still free.
    ASSERT_TRUE(soon([&] { return relay.seen(kStatus) >= asksBefore + 2; }));
    std::this_thread::sleep_for(100ms);
    ASSERT_EQ(quorvex2At(otherPc.port())->LockUserUpdate(kDemo, adminId(), adminPassword()), ombrix::kServerOk);
    QString rep, res, ver;
    ASSERT_EQ(ombrixAt(otherPc.port())
                  ->ReadReportDetails(kDemo, adminId(), adminPassword(), dravik::kCalendarRecord, &rep, &res, &ver),
        ombrix::kServerOk);
    if (r.watchLooksWhileOtherPcHolds) {
        const int looks = relay.seen(kStatus);
        ASSERT_TRUE(soon([&] { return relay.seen(kStatus) >= looks + 2; }));
    }
    relay.endDelays();
    ASSERT_TRUE(soon([&] { return relay.passed(kLock) == 1; }));
    EXPECT_NE(holderMachine(), OtherMachine::name());
    // The watch looks at the grant, twice, or gives it back.
    const int looks = relay.seen(kStatus);
    ASSERT_TRUE(soon([&] { return relay.seen(kStatus) >= looks + 2 || holder().isEmpty(); }));
    const bool zoeSavedMeanwhile = zoeTriesToAddAHoliday();
    // The other PC's write lands late, with what it read before the grant.
    EXPECT_EQ(ombrixAt(otherPc.port())
                  ->WriteReportInfo(kDemo, adminId(), adminPassword(), dravik::kCalendarRecord, rep, res, ver,
                      dravik::ReservedRecordIo::kRep),
        ombrix::kServerOk);
    EXPECT_FALSE(zoeSavedMeanwhile);
    EXPECT_TRUE(freeWithin(60s)) << "held by " << holder().toStdString();
    if (!zoeSavedMeanwhile)
        zoeAddsAHoliday();
    EXPECT_TRUE(calendarHolds(QStringLiteral("by zoe")));
    EXPECT_TRUE(dravik::UpdateLockCleanUp::waitForAll(60s));
    EXPECT_EQ(holder(), QString());
}

// A lock the program knows it left held: a release that gave up while the program runs, a release at
// sign-in of a lock a killed program left, refused a few times or until it gave up, and a lock that a
// program of the same user leaves when it ends while this one runs. It is tried again on the watch's
// schedule until the server takes it back, and the user is told once when it gave up.
enum class LeftBy {
    ThisProgramsRelease,
    ProgramKilledBeforeSignIn,
    ProgramEndedWhileThisOneRuns,
};

struct LeftHeldRow {
    const char* name;
    LeftBy leftBy;
    int refusals; // of UnlockUserUpdate, before the server takes the lock back
    int told; // boxes saying the project may stay locked
};

class LeftHeld : public OneUsersPrograms, public testing::WithParamInterface<LeftHeldRow> { };

// kTestPauses gives a release five attempts.
const LeftHeldRow kLeftHeld[] = {
    { "ReleaseGaveUpWhileTheProgramRuns", LeftBy::ThisProgramsRelease, 7, 1 },
    { "RefusedAtSignIn", LeftBy::ProgramKilledBeforeSignIn, 3, 0 },
    { "RefusedAtSignInUntilItGaveUp", LeftBy::ProgramKilledBeforeSignIn, 7, 1 },
    { "LeftByAnotherProgramThatEndedWhileThisOneRuns", LeftBy::ProgramEndedWhileThisOneRuns, 3, 0 },
};

INSTANTIATE_TEST_SUITE_P(EachWayItWasLeft, LeftHeld, testing::ValuesIn(kLeftHeld), rowName<LeftHeldRow>);

TEST_P(LeftHeld, ALockLeftHeldIsGivenBackOnceTheServerLetsItAndToldOnceWhenItGaveUp)
{
    const LeftHeldRow& r = GetParam();
    FaultingProxy relay(m_standin->port());
    dravik::session().serverPort = relay.port();
    relay.spoil(kUnlock, Fault::Refuse, r.refusals);
    if (r.leftBy == LeftBy::ProgramKilledBeforeSignIn) {
        {
            // Through the same relay: the note a program keeps is of the server as it reaches it.
            HolderProgram killed(relay.port(), adminId(), adminPassword());
            killed.kill();
        }
        ASSERT_EQ(holder(), adminId());
        ASSERT_TRUE(signIn(adminId(), adminPassword()));
    } else if (r.leftBy == LeftBy::ProgramEndedWhileThisOneRuns) {
        HolderProgram first(relay.port(), adminId(), adminPassword());
        ASSERT_TRUE(signIn(adminId(), adminPassword()));
        // The sign-in leaves a running program's lock alone.
        EXPECT_EQ(relay.seen(kUnlock), 0);
        first.kill();
        ASSERT_EQ(holder(), adminId());
    } else {
        SavePath save = savePath(QStringLiteral("calendar"));
        save.prepare(1);
        EXPECT_TRUE(save.save());
    }
    EXPECT_TRUE(freeWithin(60s)) << "held by " << holder().toStdString();
    EXPECT_TRUE(dravik::UpdateLockCleanUp::waitForAll(60s));
    EXPECT_EQ(relay.seen(kUnlock), r.refusals + 1);
    EXPECT_EQ(m_told.texts().filter(QStringLiteral("may stay locked")).size(), r.told)
        << m_told.texts().join(u'|').toStdString();
    EXPECT_TRUE(openToOthers());
}

// Options > Unlock Project names the lock it would release; while its question is open the lock may
// change hands. Only the lock the user confirmed is released: otherwise the box says who holds the
// project now, and nothing is sent.
// ann's client on this PC, or on her other PC.
using ClientOf = std::function<std::unique_ptr<dravik::IQuorvex2>(bool otherPc)>;

struct UnlockRow {
    const char* name;
    void (*meanwhile)(const ClientOf& client); // while the question is open
    const char* holderAfter; // empty: nobody
    const char* told;
};

class UnlockProjectAsked : public UpdateLockTest, public testing::WithParamInterface<UnlockRow> { };

const QString kAnn = QStringLiteral("ann");
const QString kAnnPw = QStringLiteral("ann-pw");

void givenBack(const ClientOf& client)
{
    EXPECT_EQ(client(false)->UnlockUserUpdate(kDemo, kAnn, kAnnPw), ombrix::kServerOk);
}

const UnlockRow kUnlockRows[] = {
    { "LockUnchanged", nullptr, "", "has been unlocked: the lock of user 'ann' is released" },
    { "GivenBackMeanwhile", [](const ClientOf& client) { givenBack(client); }, "",
        "was not unlocked: the lock of user 'ann' was released meanwhile" },
    { "TakenByAnotherUserMeanwhile",
        [](const ClientOf& client) {
            givenBack(client);
            EXPECT_EQ(client(false)->LockUserUpdate(kDemo, QStringLiteral("zoe"), QStringLiteral("zoe-pw")),
                ombrix::kServerOk);
        },
        "zoe", "The project is now held by user 'zoe'" },
    { "TakenAgainFromAnotherPcOfTheSameUser",
        [](const ClientOf& client) {
            givenBack(client);
            EXPECT_EQ(client(true)->LockUserUpdate(kDemo, kAnn, kAnnPw), ombrix::kServerOk);
        },
        "ann", "The project is now held by user 'ann' from the PC - '02-AA-00-00-0B-0B'" },
};

INSTANTIATE_TEST_SUITE_P(
    WhileTheQuestionIsOpen, UnlockProjectAsked, testing::ValuesIn(kUnlockRows), rowName<UnlockRow>);

TEST_P(UnlockProjectAsked, OnlyTheLockTheUserConfirmedIsReleased)
{
    const UnlockRow& r = GetParam();
    addUser(kDemo, kAnn, dravik::Session::kProjectManager, kAnnPw);
    FaultingProxy relay(m_standin->port());
    dravik::session().serverPort = relay.port();
    FaultingProxy otherPc(m_standin->port());
    otherPc.actAsMachine({ 0x02, 0xAA, 0x00, 0x00, 0x0B, 0x0B });
    ASSERT_EQ(quorvex2()->LockUserUpdate(kDemo, kAnn, kAnnPw), ombrix::kServerOk);
    const ClientOf client = [&](bool onOtherPc) { return onOtherPc ? quorvex2At(otherPc.port()) : quorvex2(); };
    m_told.answer(dravik::PromptAnswer::Yes);
    m_told.onMessage([&](const testsupport::ScriptedPrompt::Message& m) {
        if (m.buttons == dravik::PromptButtons::YesNo && r.meanwhile)
            r.meanwhile(client);
    });
    dravik::UnlockProject::run(dravik::session());
    EXPECT_EQ(holder(), QString::fromLatin1(r.holderAfter));
    EXPECT_EQ(relay.seen(kUnlock), r.meanwhile ? 0 : 1);
    EXPECT_EQ(m_told.texts().filter(QString::fromLatin1(r.told)).size(), 1) << m_told.texts().join(u'|').toStdString();
    quorvex2()->UnlockUserUpdate(kDemo, kAnn, kAnnPw);
    quorvex2()->UnlockUserUpdate(kDemo, QStringLiteral("zoe"), QStringLiteral("zoe-pw"));
}

} // namespace
