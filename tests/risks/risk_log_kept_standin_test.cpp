// The plan save's risk-log event against the stand-in's demo project, when the log can't take it at
// once: it waits for another user's save, and what it still cannot write is kept on this PC, told as
// waiting, and recorded at the next save or sign-in, in order and once.
#include "core/files/pending_risk_log_events.h"
#include "core/model/open_project.h"
#include "core/model/risk_record.h"
#include "core/server/server_wait_notice.h"
#include "core/server/update_lock_clean_up.h"
#include "core/session.h"
#include "planstore/plan_loader.h"
#include "planstore/plan_save.h"
#include "risks/risk_step.h"
#include "serverapi/wire/command_codes.h"
#include "serverapi/wire/result_codes.h"
#include "shell/login_process.h"
#include "shell/proj_mgmt_app.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/faulting_proxy.h"
#include "tests/support/private_data_home.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/scripted_wait_notice.h"
#include "tests/support/temp_dir.h"

#include "risks_app.h"

#include <chrono>
#include <memory>
#include <thread>

namespace dravik {
namespace {

class KeptRiskLogEvents : public standintest::DemoProjectTest {
protected:
    void SetUp() override
    {
        riskstest::app();
        DemoProjectTest::SetUp();
        logInToDemo(Session::kAdministrator);
        addUser(session().project, QStringLiteral("holder"), Session::kProjectManager, QStringLiteral("holderpw"));
        PlanLoader(dravik::openProject()).load();
    }
    void TearDown() override { EXPECT_TRUE(UpdateLockCleanUp::waitForAll(std::chrono::seconds(60))); }

    // Another user's save takes the project, and ends.
    void holderTakes() const
    {
        ASSERT_EQ(quorvex2()->LockUserUpdate(session().project, QStringLiteral("holder"), QStringLiteral("holderpw")),
            ombrix::kServerOk);
    }
    void holderEnds() const
    {
        ASSERT_EQ(quorvex2()->UnlockUserUpdate(session().project, QStringLiteral("holder"), QStringLiteral("holderpw")),
            ombrix::kServerOk);
    }

    // The risks of the log's events, oldest first.
    static QStringList loggedRisks()
    {
        QStringList risks;
        const RecordRead<QList<RiskLogEvent>> log = GetRiskLog();
        EXPECT_TRUE(log.ok()) << log.reason().toStdString();
        for (const RiskLogEvent& e : log.ok() ? log.value() : QList<RiskLogEvent>())
            risks.append(e.risks);
        return risks;
    }

    // The plan's save with no event of its own: the next save after an event was kept.
    void saveThePlan()
    {
        PlanSave planSave(dravik::openProject(), dravik::session());
        planSave.setRiskLogStep(&m_nothingToName);
        EXPECT_EQ(planSave.run(), PlanSave::Outcome::Saved) << planSave.failures().join('|').toStdString();
    }

    QString told() const { return m_prompt.texts().join(u'|'); }

    testsupport::PrivateDataHome m_dataHome;
    testsupport::ScriptedPrompt m_prompt;
    PromptScope m_promptScope{ m_prompt };
    RiskStep m_nothingToName{ [](const PlanSaveChanges&) { return QString(); } };
};

// The plan save's risk step as the risks-occurred dialog's OK leaves it, naming risks.
void logNaming(const QString& risks)
{
    RiskStep([risks](const PlanSaveChanges&) { return risks; }).run({});
}

// The same while the user presses Cancel in the waiting window.
void logNamingAndCancel(const QString& risks)
{
    testsupport::ScriptedWaitNotice notice;
    const ServerWaitNoticeScope noticeScope(notice);
    logNaming(risks);
}

const QString kOneWaits = QStringLiteral(
    "1 change waits to be recorded in the risk log. It is kept on this PC and recorded at your next save or sign-in.");

// Another user's save holds the project when the event is appended: the append waits for it in the
// waiting window, and once that save gives the project back the event is in the log, after those
// stored before, with nothing told.
TEST_F(KeptRiskLogEvents, AnEventWaitsForAnotherUsersSaveAndIsWrittenOnceItEnds)
{
    logNaming(QStringLiteral("Rain"));
    ASSERT_TRUE(m_prompt.texts().isEmpty()) << told().toStdString();

    holderTakes();
    // The holder's save ends once the waiting window is up, by a call away from this window's.
    const std::shared_ptr<IQuorvex2> holder = quorvex2();
    const QString project = session().project;
    std::thread holderEnds;
    testsupport::ScriptedWaitNotice notice(false);
    notice.onShow = [&] {
        if (!holderEnds.joinable())
            holderEnds = std::thread(
                [&] { holder->UnlockUserUpdate(project, QStringLiteral("holder"), QStringLiteral("holderpw")); });
    };
    {
        const ServerWaitNoticeScope noticeScope(notice);
        logNaming(QStringLiteral("Strike"));
    }
    if (holderEnds.joinable())
        holderEnds.join();
    EXPECT_FALSE(notice.showings().empty());
    EXPECT_TRUE(m_prompt.texts().isEmpty()) << told().toStdString();
    EXPECT_EQ(loggedRisks(), QStringList({ QStringLiteral("Rain"), QStringLiteral("Strike") }));
    EXPECT_TRUE(PendingRiskLogEvents::ofSession().events().isEmpty());
}

// An event the user stopped waiting for, and one that met another user's save for longer than the
// wait, are kept and told as waiting, never as lost; the next save records them, in order and once,
// and the next sign-in records the one kept after it.
TEST_F(KeptRiskLogEvents, AnEventNotWrittenIsKeptAndRecordedInOrderAtTheNextSaveAndTheNextStart)
{
    logNaming(QStringLiteral("Rain"));
    holderTakes();
    logNamingAndCancel(QStringLiteral("Strike"));
    EXPECT_EQ(m_prompt.texts(),
        QStringList{ QStringLiteral("The wait for the Quorvex Server was cancelled.\n\n") + kOneWaits });
    m_prompt.clear();
    const std::chrono::milliseconds wait = riskLogLockWait();
    setRiskLogLockWait(std::chrono::milliseconds(300));
    logNaming(QStringLiteral("Flood"));
    setRiskLogLockWait(wait);
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_TRUE(m_prompt.texts().first().contains(QStringLiteral("by user 'holder'"))) << told().toStdString();
    EXPECT_TRUE(m_prompt.texts().first().endsWith(
        QStringLiteral("2 changes wait to be recorded in the risk log. They are kept on this PC and recorded, in "
                       "order, at your next save or sign-in.")))
        << told().toStdString();
    holderEnds();
    EXPECT_EQ(loggedRisks(), QStringList{ QStringLiteral("Rain") });

    m_prompt.clear();
    saveThePlan();
    EXPECT_TRUE(m_prompt.texts().isEmpty()) << told().toStdString();
    const QStringList afterSave{ QStringLiteral("Rain"), QStringLiteral("Strike"), QStringLiteral("Flood") };
    EXPECT_EQ(loggedRisks(), afterSave);
    saveThePlan();
    EXPECT_EQ(loggedRisks(), afterSave);

    holderTakes();
    logNamingAndCancel(QStringLiteral("Hail"));
    holderEnds();
    m_prompt.clear();
    CProjMgmtApp app;
    const testsupport::TempDir dvk;
    ASSERT_TRUE(LoginProcess::run(session().project, adminId(), adminPassword(), false,
        QString::fromStdString(dvk.path().string()), app.loginHooks()));
    EXPECT_TRUE(m_prompt.texts().isEmpty()) << told().toStdString();
    EXPECT_EQ(loggedRisks(), afterSave + QStringList{ QStringLiteral("Hail") });
    EXPECT_TRUE(PendingRiskLogEvents::ofSession().events().isEmpty());
}

// The append's write fails, or the server carries it out and its answer is lost: the event is kept
// and told as waiting; the next save records it once, never twice.
TEST_F(KeptRiskLogEvents, AnEventWhoseWriteFailedOrWasNotSeenAnsweredIsRecordedOnce)
{
    using Fault = testsupport::FaultingProxy::Fault;
    const struct {
        const char* what;
        Fault fault;
        bool writtenAlready;
    } cases[] = {
        { "the answer lost", Fault::DropResult, true },
        { "the link reset", Fault::Reset, false },
        { "the write refused", Fault::Refuse, false },
    };
    testsupport::FaultingProxy relay(m_standin->port());
    session().serverPort = relay.port();
    QStringList logged;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_prompt.clear();
        const QString risks = QString::fromLatin1(c.what);
        relay.spoil(ombrix::command::kWriteReportInfo, c.fault);
        logNaming(risks);
        ASSERT_EQ(m_prompt.texts().size(), 1) << told().toStdString();
        EXPECT_TRUE(m_prompt.texts().first().endsWith(kOneWaits)) << told().toStdString();
        EXPECT_EQ(loggedRisks(), c.writtenAlready ? logged + QStringList{ risks } : logged);

        m_prompt.clear();
        saveThePlan();
        EXPECT_TRUE(m_prompt.texts().isEmpty()) << told().toStdString();
        logged.append(risks);
        EXPECT_EQ(loggedRisks(), logged);
        EXPECT_TRUE(PendingRiskLogEvents::ofSession().events().isEmpty());
    }
}

} // namespace
} // namespace dravik
