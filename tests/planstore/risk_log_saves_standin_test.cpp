// Two users save a plan change at the same instant, round after round, once the project has a baseline:
// each save's risk step logs an event, and every event ends in the risk log, once. The second user's
// append meets the first one's lock (its save's or its append's) and waits for it instead of dropping
// the event.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <chrono>
#include <cstdio>
#include <vector>

#include "core/model/open_project.h"
#include "core/model/task_list.h"
#include "core/model/user_rights_record.h"
#include "core/server/reserved_record_io.h"
#include "core/text/risk_text.h"
#include "planstore/plan_loader.h"
#include "serverapi/wire/result_codes.h"
#include "tests/planstore/session_process.h"
#include "tests/planstore/two_users_on_demo.h"
#include "tests/support/delaying_proxy.h"
#include "tests/support/private_data_home.h"
#include "tests/support/scripted_prompt.h"

namespace {

using plansessiontest::SessionProcess;

class RiskLogSaves : public planstoretest::TwoUsersOnDemo {
protected:
    void SetUp() override
    {
        TwoUsersOnDemo::SetUp();
        dravik::WriteBaselineFlag(true);
        ASSERT_TRUE(dravik::ReadBaselineFlag());
        dravik::PlanLoader(dravik::openProject()).load();
        std::vector<int> leaves;
        for (const dravik::CTaskRecord& t : dravik::g_taskList)
            if (!t.m_bSummary)
                leaves.push_back(t.m_nTaskNo);
        ASSERT_GE(leaves.size(), 2u);
        // Far apart in the plan, so that neither moves the other.
        m_tasks = { leaves.front(), leaves.back() };
    }

    // How often the log holds the event whose risks are named risks.
    int timesLogged(const QString& risks) const
    {
        QString rep, res, ver;
        EXPECT_EQ(ombrix()->ReadReportDetails(
                      QStringLiteral("Demo"), adminId(), adminPassword(), dravik::kRiskRecord, &rep, &res, &ver),
            ombrix::kServerOk);
        int times = 0;
        for (const dravik::RiskLogEvent& e : dravik::parseRiskLog(res))
            times += e.risks == risks ? 1 : 0;
        return times;
    }

    struct Figures {
        int events = 0; // events the saves logged
        int logged = 0; // of them, in the log once after their round
        int lockedOut = 0; // plan saves kept out by the other's lock and saved again
        int waiting = 0; // saves that told of events left waiting
    };

    // rounds rounds of zoe and the administrator each moving a task of their own and saving at once,
    // through port.
    Figures race(int rounds, std::uint16_t port)
    {
        Figures f;
        SessionProcess zoe(port, QStringLiteral("zoe"), QStringLiteral("zoe-pw"));
        SessionProcess admin(port, adminId(), adminPassword());
        if (!zoe.ready() || !admin.ready()) {
            ADD_FAILURE() << zoe.greeting().toStdString() << " / " << admin.greeting().toStdString();
            return f;
        }
        SessionProcess* sessions[] = { &zoe, &admin };
        const QString names[] = { QStringLiteral("zoe"), QStringLiteral("admin") };
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(round);
            QString risks[2];
            for (int i = 0; i < 2; ++i) {
                risks[i] = QStringLiteral("%1 round %2 on %3").arg(names[i]).arg(round).arg(port);
                EXPECT_TRUE(sessions[i]->command(QStringLiteral("load")).startsWith(QLatin1String("loaded")));
                // A length no round gave the task before: every save changes the plan, and logs an event.
                EXPECT_EQ(sessions[i]->command(QStringLiteral("days %1 %2").arg(m_tasks[i]).arg(30 + round)), "ok");
                EXPECT_EQ(sessions[i]->command(QStringLiteral("risks ") + risks[i]), "ok");
            }
            for (SessionProcess* s : sessions)
                s->send(QStringLiteral("save"));
            const QString answers[] = { zoe.answer(), admin.answer() };
            for (int i = 0; i < 2; ++i) {
                QString outcome = answers[i];
                // A plan save the other's lock kept out wrote nothing and logged nothing: it is made again.
                for (int again = 0; outcome.startsWith(QLatin1String("saved Locked")) && again < 5; ++again) {
                    ++f.lockedOut;
                    outcome = sessions[i]->command(QStringLiteral("save"));
                }
                EXPECT_TRUE(outcome.startsWith(QLatin1String("saved Saved|"))) << outcome.toStdString();
                EXPECT_FALSE(outcome.contains(QLatin1String("could not be recorded"))) << outcome.toStdString();
                f.waiting += outcome.contains(QLatin1String("to be recorded in the risk log")) ? 1 : 0;
                ++f.events;
                const int times = timesLogged(risks[i]);
                EXPECT_EQ(times, 1) << risks[i].toStdString() << ": " << outcome.toStdString();
                f.logged += times == 1 ? 1 : 0;
            }
        }
        return f;
    }

    static void report(const char* what, const Figures& f)
    {
        std::printf("two users, %s: %d of %d events in the risk log once after their round, %d saves told of "
                    "events waiting, %d plan saves kept out by the other's lock and saved again\n",
            what, f.logged, f.events, f.waiting, f.lockedOut);
    }

    testsupport::PrivateDataHome m_dataHome;
    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_promptScope{ m_prompt };
    std::vector<int> m_tasks;
};

TEST_F(RiskLogSaves, TwoUsersSavingAtOneInstantLogEveryEventOnce)
{
    const Figures f = race(50, m_standin->port());
    report("direct", f);
    RecordProperty("logged_direct", f.logged);
    EXPECT_EQ(f.events, 100);
    EXPECT_EQ(f.logged, f.events);
}

// A plan save through 10-40 ms a call takes seconds, so the suite runs fewer rounds than the direct race;
// DRAVIK_SLOW_RACE_ROUNDS asks for more (50 for the figure of 100 events).
int slowRaceRounds()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("DRAVIK_SLOW_RACE_ROUNDS", &ok);
    return ok && asked > 0 ? asked : 10;
}

TEST_F(RiskLogSaves, TwoUsersSavingAtOneInstantThroughASlowServerLogEveryEventOnce)
{
    testsupport::DelayingProxy slow(m_standin->port(), std::chrono::milliseconds(10), std::chrono::milliseconds(40));
    const int rounds = slowRaceRounds();
    const Figures f = race(rounds, slow.port());
    report("10-40 ms a call", f);
    RecordProperty("logged_delayed", f.logged);
    EXPECT_EQ(f.events, 2 * rounds);
    EXPECT_EQ(f.logged, f.events);
}

} // namespace
