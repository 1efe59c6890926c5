#include <gtest/gtest.h>

#include <QDate>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/open_project.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/session.h"
#include "planstore/plan_save.h"
#include "planstore/plan_loader.h"
#include "core/server/reserved_record_io.h"
#include "core/server/update_lock_holder.h"
#include "core/text/holiday_calendar_text.h"
#include "tests/shell/shell_fixture.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/delaying_proxy.h"
#include "tests/support/faulting_proxy.h"
#include "tests/support/other_machine.h"
#include "tests/support/temp_dir.h"
#include "tests/support/scripted_prompt.h"
#include "tests/planstore/session_process.h"
#include "tests/planstore/two_users_on_demo.h"

namespace {

using dravik::CTaskRecord;
using plansessiontest::SessionProcess;

// What one round expects of the server: the links and the resource each session toggled, and the
// name one of them gave.
struct Expected {
    bool firstLink = false;
    bool secondLink = false;
    bool assigned = false;
    QString name;
};

// Two sessions save at the same instant, round after round, each its own changes to different
// tasks: links (one whole record), a resource (another) and a name. After each round the server is
// read: whatever lost a change counts. A save kept out by the other user's lock says who holds it,
// and is saved again.
class ConcurrentSaves : public planstoretest::TwoUsersOnDemo {
protected:
    void SetUp() override
    {
        TwoUsersOnDemo::SetUp();
        dravik::PlanLoader(dravik::openProject()).load();
        // Tasks no summary, each a task of its own in the rounds: the later one of each pair is
        // linked after the earlier one, as no link of the demo runs back.
        std::vector<int> leaves;
        for (const CTaskRecord& t : dravik::g_taskList)
            if (!t.m_bSummary)
                leaves.push_back(t.m_nTaskNo);
        ASSERT_GE(leaves.size(), 10u);
        m_firstPred = leaves[0];
        m_secondPred = leaves[1];
        m_firstLinked = leaves[leaves.size() - 1];
        m_secondLinked = leaves[leaves.size() - 2];
        m_renamed = leaves[leaves.size() - 3];
        m_assignedTask = leaves[leaves.size() - 4];
        for (const CTaskRecord& t : dravik::g_taskList)
            if (m_resource.isEmpty() && !t.m_assignments.empty())
                m_resource = t.m_assignments.front().m_strResourceId;
        ASSERT_FALSE(m_resource.isEmpty());
        const Expected now = onServer();
        ASSERT_FALSE(now.firstLink || now.secondLink || now.assigned) << "the demo links or assigns them already";
    }
    // What the server holds of the round's tasks, as the administrator loads it.
    Expected onServer()
    {
        dravik::PlanLoader(dravik::openProject()).load();
        const dravik::CTaskList& tasks = dravik::g_taskList;
        const auto has = [&](int taskNo, int pred) {
            const auto& preds = tasks.at(tasks.indexOfTaskNo(taskNo)).m_preds.taskNo;
            return std::find(preds.begin(), preds.end(), pred) != preds.end();
        };
        Expected e;
        e.firstLink = has(m_firstLinked, m_firstPred);
        e.secondLink = has(m_secondLinked, m_secondPred);
        for (const auto& a : tasks.at(tasks.indexOfTaskNo(m_assignedTask)).m_assignments)
            e.assigned = e.assigned || a.m_strResourceId == m_resource;
        e.name = tasks.at(tasks.indexOfTaskNo(m_renamed)).m_strName;
        return e;
    }

    struct Figures {
        int rounds = 0;
        int lost = 0; // changes not on the server after their round
        int roundsLosing = 0; // rounds that lost at least one
        int lockedOut = 0; // saves kept out by the other user's lock
    };

    // Rounds of two sessions saving at once; port is where the sessions reach the server. secondPc, when
    // given, makes the second session another machine.
    Figures run(int rounds, std::uint16_t port, const QString& secondUser, const QString& secondPassword,
        const std::optional<QProcessEnvironment>& secondPc = std::nullopt, bool secondOnItsOwnNetwork = false)
    {
        Figures f;
        SessionProcess one(port, QStringLiteral("zoe"), QStringLiteral("zoe-pw"));
        const std::unique_ptr<testsupport::MachineNamespace> network
            = secondOnItsOwnNetwork ? std::make_unique<testsupport::MachineNamespace>(port) : nullptr;
        SessionProcess two(port, secondUser, secondPassword, secondPc, network.get());
        if (!one.ready() || !two.ready()) {
            ADD_FAILURE() << one.greeting().toStdString() << " / " << two.greeting().toStdString();
            return f;
        }
        const QString holderOfTwo = secondUser;
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(round);
            const bool on = round % 2 == 0;
            const QString name = QStringLiteral("Round %1").arg(round);
            EXPECT_TRUE(one.command(QStringLiteral("load")).startsWith(QLatin1String("loaded")));
            EXPECT_TRUE(two.command(QStringLiteral("load")).startsWith(QLatin1String("loaded")));
            const QString verb = on ? QStringLiteral("link") : QStringLiteral("unlink");
            EXPECT_EQ(one.command(QStringLiteral("%1 %2 %3").arg(verb).arg(m_firstLinked).arg(m_firstPred)), "ok");
            EXPECT_EQ(one.command(QStringLiteral("%1 %2 %3")
                                      .arg(on ? QStringLiteral("assign") : QStringLiteral("unassign"))
                                      .arg(m_assignedTask)
                                      .arg(m_resource)),
                "ok");
            EXPECT_EQ(two.command(QStringLiteral("%1 %2 %3").arg(verb).arg(m_secondLinked).arg(m_secondPred)), "ok");
            EXPECT_EQ(two.command(QStringLiteral("rename %1 %2").arg(m_renamed).arg(name)), "ok");

            // Released together.
            one.send(QStringLiteral("save"));
            two.send(QStringLiteral("save"));
            SessionProcess* sessions[] = { &one, &two };
            const QString holders[] = { holderOfTwo, QStringLiteral("zoe") };
            const QString outcomes[] = { one.answer(), two.answer() };
            for (int i = 0; i < 2; ++i) {
                QString outcome = outcomes[i];
                if (outcome.startsWith(QLatin1String("saved Locked"))) {
                    ++f.lockedOut;
                    // Told who holds the project (unless the holder let go before it was asked), and
                    // that the plan can be saved again: it is, once the other save is done.
                    EXPECT_TRUE(outcome.contains(QStringLiteral("'%1'").arg(holders[i]))
                        || outcome.contains(QLatin1String("Another user is updating the project"))
                        || outcome.contains(QLatin1String("Another program of yours on this PC")))
                        << outcome.toStdString();
                    EXPECT_TRUE(outcome.contains(QLatin1String("Your changes to the plan were not saved")))
                        << outcome.toStdString();
                    outcome = sessions[i]->command(QStringLiteral("save"));
                }
                EXPECT_TRUE(outcome.startsWith(QLatin1String("saved Saved|"))) << outcome.toStdString();
            }

            const Expected e = onServer();
            const int lost = (e.firstLink != on) + (e.secondLink != on) + (e.assigned != on) + (e.name != name);
            f.lost += lost;
            f.roundsLosing += lost > 0;
            ++f.rounds;
            // A lost change is put right, so the next round starts from what it expects.
            if (lost > 0) {
                one.command(QStringLiteral("load"));
                if (e.firstLink != on)
                    one.command(QStringLiteral("%1 %2 %3").arg(verb).arg(m_firstLinked).arg(m_firstPred));
                if (e.assigned != on)
                    one.command(QStringLiteral("%1 %2 %3")
                                    .arg(on ? QStringLiteral("assign") : QStringLiteral("unassign"))
                                    .arg(m_assignedTask)
                                    .arg(m_resource));
                if (e.secondLink != on)
                    one.command(QStringLiteral("%1 %2 %3").arg(verb).arg(m_secondLinked).arg(m_secondPred));
                if (e.name != name)
                    one.command(QStringLiteral("rename %1 %2").arg(m_renamed).arg(name));
                one.command(QStringLiteral("save"));
            }
        }
        return f;
    }

    static void report(const char* what, const Figures& f)
    {
        std::cout << what << ": " << f.rounds << " rounds, " << f.lost << " changes lost in " << f.roundsLosing
                  << " rounds, " << f.lockedOut << " saves kept out by the other's lock and saved again" << std::endl;
    }

    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_promptScope{ m_prompt };
    int m_firstPred = 0, m_secondPred = 0, m_firstLinked = 0, m_secondLinked = 0, m_renamed = 0, m_assignedTask = 0;
    QString m_resource;
};

TEST_F(ConcurrentSaves, TwoUsersSavingAtTheSameInstantLoseNothing)
{
    const Figures f = run(50, m_standin->port(), adminId(), adminPassword());
    report("two users", f);
    EXPECT_EQ(f.rounds, 50);
    EXPECT_EQ(f.lost, 0);
}

TEST_F(ConcurrentSaves, TwoUsersSavingAtTheSameInstantThroughASlowLinkLoseNothing)
{
    testsupport::DelayingProxy proxy(m_standin->port(), std::chrono::milliseconds(5), std::chrono::milliseconds(30));
    const Figures f = run(50, proxy.port(), adminId(), adminPassword());
    report("two users, 5-30 ms a call", f);
    EXPECT_EQ(f.rounds, 50);
    EXPECT_EQ(f.lost, 0);
}

TEST_F(ConcurrentSaves, TwoUsersSavingAtTheSameInstantThroughAVerySlowLinkLoseNothing)
{
    testsupport::DelayingProxy proxy(m_standin->port(), std::chrono::milliseconds(200), std::chrono::milliseconds(500));
    const Figures f = run(4, proxy.port(), adminId(), adminPassword());
    report("two users, 200-500 ms a call", f);
    EXPECT_EQ(f.rounds, 4);
    EXPECT_EQ(f.lost, 0);
}

// Two programs of one user on one machine: the machine's lock keeps them apart as the server's lock
// keeps two users apart.
TEST_F(ConcurrentSaves, TwoProgramsOfOneUserSavingAtTheSameInstantLoseNothing)
{
    const Figures direct = run(50, m_standin->port(), QStringLiteral("zoe"), QStringLiteral("zoe-pw"));
    report("one user, two programs", direct);
    EXPECT_EQ(direct.rounds, 50);
    EXPECT_EQ(direct.lost, 0);
    testsupport::DelayingProxy proxy(m_standin->port(), std::chrono::milliseconds(5), std::chrono::milliseconds(30));
    const Figures slow = run(50, proxy.port(), QStringLiteral("zoe"), QStringLiteral("zoe-pw"));
    report("one user, two programs, 5-30 ms a call", slow);
    EXPECT_EQ(slow.rounds, 50);
    EXPECT_EQ(slow.lost, 0);
}

// Two programs of one user on two machines: each waits out a lock the server names for the other PC; what
// is left of their race is measured. The other machine is a program whose adapter address is read through
// a preloaded library, or a network namespace whose only adapter carries an address of its own; straight
// to the stand-in and through 10-40 ms a call, each a test of its own to keep within the time limit of one.
struct TwoMachines {
    bool ownNetwork;
    bool slow;
};

// A table whose rows may put the other PC on a network of its own: such a row is skipped where this
// machine cannot make one.
template <typename Row> class TwoPcRows : public ConcurrentSaves, public testing::WithParamInterface<Row> {
protected:
    void SetUp() override
    {
        if (this->GetParam().ownNetwork)
            if (const QString why = testsupport::MachineNamespace::unavailableReason(); !why.isEmpty())
                GTEST_SKIP() << why.toStdString();
        ConcurrentSaves::SetUp();
    }
};

class OnTwoMachines : public TwoPcRows<TwoMachines> { };

INSTANTIATE_TEST_SUITE_P(EachWayAndLink, OnTwoMachines,
    testing::Values(
        TwoMachines{ false, false }, TwoMachines{ false, true }, TwoMachines{ true, false }, TwoMachines{ true, true }),
    [](const testing::TestParamInfo<TwoMachines>& info) {
        return std::string(info.param.ownNetwork ? "OwnNetwork" : "Preload") + (info.param.slow ? "Slow" : "Direct");
    });

TEST_P(OnTwoMachines, TwoProgramsOfOneUserOnTwoMachinesAreMeasured)
{
    const auto [ownNetwork, slow] = GetParam();
    const testsupport::TempDir home;
    const QString homePath = QString::fromStdString(home.path().string());
    QProcessEnvironment otherPc = QProcessEnvironment::systemEnvironment();
    if (ownNetwork)
        otherPc.insert(QStringLiteral("XDG_DATA_HOME"), homePath);
    else
        otherPc = testsupport::otherMachineEnvironment(QStringLiteral(OTHER_MACHINE_PRELOAD), homePath);
    std::optional<testsupport::DelayingProxy> proxy;
    if (slow)
        proxy.emplace(m_standin->port(), std::chrono::milliseconds(10), std::chrono::milliseconds(40));
    const Figures f = run(50, slow ? proxy->port() : m_standin->port(), QStringLiteral("zoe"), QStringLiteral("zoe-pw"),
        otherPc, ownNetwork);
    const QString what = QStringLiteral("one user, two machines%1%2")
                             .arg(ownNetwork ? QStringLiteral(" each on a network of its own") : QString(),
                                 slow ? QStringLiteral(", 10-40 ms a call") : QString());
    report(qPrintable(what), f);
    RecordProperty("lost", f.lost);
    EXPECT_EQ(f.rounds, 50);
}

// One user on two PCs each storing a holiday in the calendar at the same instant, round after round,
// through 10-40 ms a call: with a server that names PCs by plain names, or with both PCs sending one
// adapter address. What is left of their race is measured: changes told saved but not on the server,
// and saves told not saved.
struct CalendarRace {
    const char* name;
    bool plainNames; // else the other PC sends this PC's adapter address
    bool ownNetwork; // the other PC is a network namespace; else its address is read through a preload
};

void PrintTo(const CalendarRace& c, std::ostream* os)
{
    *os << c.name;
}

class OneUserCalendarOnTwoPcs : public TwoPcRows<CalendarRace> {
protected:
    // Whether the calendar holds a holiday on day.
    bool calendarHolds(const QDate& day) const
    {
        QString rep, res, ver;
        ombrix()->ReadReportDetails(
            QStringLiteral("Demo"), adminId(), adminPassword(), dravik::kCalendarRecord, &rep, &res, &ver);
        for (const dravik::DateHoliday& h : dravik::HolidayCalendarText::read(rep).lists.dated)
            if (h.day == day.day() && h.month == day.month() && h.year == day.year())
                return true;
        return false;
    }
};

INSTANTIATE_TEST_SUITE_P(EachServer, OneUserCalendarOnTwoPcs,
    testing::Values(CalendarRace{ "PlainPcNames", true, false }, CalendarRace{ "PlainPcNamesOwnNetwork", true, true },
        CalendarRace{ "OneSharedAddress", false, false }),
    [](const testing::TestParamInfo<CalendarRace>& info) { return std::string(info.param.name); });

TEST_P(OneUserCalendarOnTwoPcs, SameInstantSavesAreMeasured)
{
    const CalendarRace& c = GetParam();
    const QString demo = QStringLiteral("Demo");
    testsupport::FaultingProxy server(m_standin->port());
    ASSERT_EQ(quorvex2()->LockUserUpdate(demo, QStringLiteral("zoe"), QStringLiteral("zoe-pw")), -406);
    QString user, thisPc;
    int since = 0;
    quorvex2()->GetLockStatus(demo, adminId(), adminPassword(), &user, &thisPc, &since);
    ASSERT_EQ(quorvex2()->UnlockUserUpdate(demo, QStringLiteral("zoe"), QStringLiteral("zoe-pw")), -406);
    if (c.plainNames)
        server.namePcs({ { thisPc.trimmed().toStdString(), "OFFICE-A" }, { "02-AA-00-00-0B-0B", "OFFICE-B" } });
    testsupport::DelayingProxy link(server.port(), std::chrono::milliseconds(10), std::chrono::milliseconds(40));
    const testsupport::TempDir home;
    const QString homePath = QString::fromStdString(home.path().string());
    QProcessEnvironment otherPc = QProcessEnvironment::systemEnvironment();
    std::unique_ptr<testsupport::MachineNamespace> network;
    if (c.ownNetwork) {
        otherPc.insert(QStringLiteral("XDG_DATA_HOME"), homePath);
        network = std::make_unique<testsupport::MachineNamespace>(link.port(), QStringLiteral("02AA00000B0B"));
    } else {
        otherPc = testsupport::otherMachineEnvironment(QStringLiteral(OTHER_MACHINE_PRELOAD), homePath,
            c.plainNames ? QStringLiteral("02AA00000B0B") : dravik::UpdateLockHolder::thisAdapterAddress());
    }
    SessionProcess one(link.port(), QStringLiteral("zoe"), QStringLiteral("zoe-pw"));
    SessionProcess two(link.port(), QStringLiteral("zoe"), QStringLiteral("zoe-pw"), otherPc, network.get());
    ASSERT_TRUE(one.ready() && two.ready()) << one.greeting().toStdString() << " / " << two.greeting().toStdString();
    constexpr int kRounds = 50;
    int toldSaved = 0;
    int lost = 0;
    const QDate first(2031, 1, 6);
    for (int round = 0; round < kRounds; ++round) {
        const QDate days[] = { first.addDays(2 * round), first.addDays(2 * round + 1) };
        one.send(QStringLiteral("apply ") + days[0].toString(Qt::ISODate));
        two.send(QStringLiteral("apply ") + days[1].toString(Qt::ISODate));
        const QString answers[] = { one.answer(), two.answer() };
        if (round == 0)
            std::cout << "first round: " << answers[0].toStdString() << " / " << answers[1].toStdString() << std::endl;
        for (int i = 0; i < 2; ++i) {
            const bool saved = answers[i] == QLatin1String("ok");
            toldSaved += saved;
            lost += saved && !calendarHolds(days[i]);
        }
    }
    std::cout << c.name << ", one user on two PCs, 10-40 ms a call: " << lost << " of " << 2 * kRounds
              << " changes told saved were lost; " << 2 * kRounds - toldSaved << " of " << 2 * kRounds
              << " saves were told not saved" << std::endl;
    RecordProperty("lost", lost);
    RecordProperty("toldNotSaved", 2 * kRounds - toldSaved);
    // With PCs it cannot tell apart by name, nothing the program tells saved is lost.
    if (c.plainNames) {
        EXPECT_EQ(lost, 0);
    }
}

// Answers the save's question only after another session, in its own process, saved a change of its
// own: the question is open, and the save holds no lock meanwhile.
class AnswerAfter final : public dravik::Prompt {
public:
    AnswerAfter(std::function<void()> meanwhile, dravik::PromptAnswer answer)
        : m_meanwhile(std::move(meanwhile))
        , m_answer(answer)
    {
    }
    using dravik::Prompt::message;
    dravik::PromptAnswer message(const QString&, const QString& text, dravik::PromptButtons buttons, dravik::PromptIcon,
        dravik::PromptAnswer) override
    {
        told.append(text);
        if (buttons == dravik::PromptButtons::Ok)
            return dravik::PromptAnswer::Ok;
        if (m_meanwhile)
            std::exchange(m_meanwhile, nullptr)();
        return m_answer;
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }

    QStringList told;

private:
    std::function<void()> m_meanwhile;
    dravik::PromptAnswer m_answer;
};

// Both sessions rename one task; the other session saved first. While this session is asked about the
// name, the other renames a task this one changed otherwise and links another, and saves: whichever
// the answer, both stay on the server.
TEST_F(ConcurrentSaves, ChangesSavedWhileTheQuestionIsOpenAreKeptWhicheverTheAnswer)
{
    SessionProcess zoe(m_standin->port(), QStringLiteral("zoe"), QStringLiteral("zoe-pw"));
    ASSERT_TRUE(zoe.ready()) << zoe.greeting().toStdString();
    int round = 0;
    for (const dravik::PromptAnswer answer : { dravik::PromptAnswer::No, dravik::PromptAnswer::Yes }) {
        SCOPED_TRACE(answer == dravik::PromptAnswer::No ? "No" : "Yes");
        const bool linked = round++ % 2 == 0;
        onServer(); // this session's plan as the server holds it
        dravik::g_taskList.edit(dravik::g_taskList.indexOfTaskNo(m_renamed))->m_strName
            = QStringLiteral("Admin %1").arg(round);
        // A field of a task the other session renames while the question is open.
        {
            const dravik::CTaskList::TaskEdit task
                = dravik::g_taskList.edit(dravik::g_taskList.indexOfTaskNo(m_assignedTask));
            task->m_nPriority = (task->m_nPriority + 1) % 3;
        }
        ASSERT_TRUE(zoe.command(QStringLiteral("load")).startsWith(QLatin1String("loaded")));
        ASSERT_EQ(zoe.command(QStringLiteral("rename %1 Zoe %2").arg(m_renamed).arg(round)), "ok");
        ASSERT_EQ(zoe.command(QStringLiteral("save")), "saved Saved|");

        QString zoeSaved;
        AnswerAfter prompt(
            [&] {
                zoe.command(QStringLiteral("load"));
                zoe.command(QStringLiteral("rename %1 Zoe side %2").arg(m_assignedTask).arg(round));
                zoe.command(QStringLiteral("%1 %2 %3")
                                .arg(linked ? QStringLiteral("link") : QStringLiteral("unlink"))
                                .arg(m_firstLinked)
                                .arg(m_firstPred));
                zoeSaved = zoe.command(QStringLiteral("save"));
            },
            answer);
        {
            const dravik::PromptScope scope(prompt);
            EXPECT_EQ(
                dravik::PlanSave(dravik::openProject(), dravik::session()).run(), dravik::PlanSave::Outcome::Saved);
        }
        EXPECT_EQ(zoeSaved, "saved Saved|") << "the other session could not save while the question was open";
        ASSERT_EQ(prompt.told.size(), 1) << prompt.told.join('|').toStdString();
        EXPECT_TRUE(prompt.told[0].contains(QStringLiteral("Zoe %1").arg(round)));

        const Expected e = onServer();
        EXPECT_EQ(e.firstLink, linked) << "the link saved while the question was open is lost";
        EXPECT_EQ(dravik::g_taskList.at(dravik::g_taskList.indexOfTaskNo(m_assignedTask)).m_strName,
            QStringLiteral("Zoe side %1").arg(round))
            << "the name saved while the question was open is lost";
        EXPECT_EQ(e.name,
            answer == dravik::PromptAnswer::No ? QStringLiteral("Zoe %1").arg(round)
                                               : QStringLiteral("Admin %1").arg(round));
    }
}

} // namespace
