// Waiting for a server call that keeps the program waiting: events go on being served, the wait is
// told after a second, Cancel ends it as the deadline would, and no second call starts meanwhile.
// Through the registered module against a server that takes connections and never answers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "core/server/ombrix7_client.h"
#include "core/server/server_call_wait.h"
#include "core/server/server_wait_notice.h"
#include "serverapi/wire/result_codes.h"
#include "tests/support/scripted_wait_notice.h"
#include "tests/support/silent_server.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kListRequest = 6 + 568; // adapter address and report record

class ServerCallWaitTest : public ::testing::Test {
protected:
    // A call on the application's thread of a program with an event loop; the link's deadline is the
    // default minute, which no wait here comes near.
    int listReports()
    {
        dravik::IOmbrix7 client;
        client.CreateDispatch();
        client.SetPort(m_server.port());
        client.SetHost(QStringLiteral("127.0.0.1"));
        com::Variant list(com::ByteArray{});
        return client.ListReports(QStringLiteral("Plan"), QStringLiteral("alice"), QStringLiteral("secret"), &list);
    }

    int m_argc = 1;
    char name[16] = "core_tests";
    char* m_argv[2] = { name, nullptr };
    QCoreApplication m_app{ m_argc, m_argv };
    testsupport::SilentServer m_server;
    testsupport::ScriptedWaitNotice m_notice;
    dravik::ServerWaitNoticeScope m_noticeScope{ m_notice };
};

TEST_F(ServerCallWaitTest, AWaitingCallServesEventsIsToldAfterASecondAndEndsAtCancel)
{
    int ticks = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
    heartbeat.start(10);
    std::optional<int> ticksWhenTold;
    m_notice.onShow = [&] { ticksWhenTold = ticks; };

    const auto started = Clock::now();
    EXPECT_EQ(listReports(), ombrix::kWaitCancelled);

    ASSERT_EQ(m_notice.showings().size(), 1u);
    const auto& showing = m_notice.showings().front();
    // The thread that waited ran its timers: a frozen one runs none before the call returns.
    ASSERT_TRUE(ticksWhenTold);
    EXPECT_GT(*ticksWhenTold, 0);
    EXPECT_GE(showing.shownAt - started, dravik::ServerCallWait::kNoticeAfter);
    ASSERT_TRUE(showing.cancelledAt && showing.hiddenAt);
    EXPECT_LT(*showing.hiddenAt - *showing.cancelledAt, std::chrono::seconds(30));
    // The call's conversation is over: the server sees it closed.
    EXPECT_EQ(m_server.takeRequest(kListRequest), kListRequest);
    EXPECT_TRUE(m_server.clientClosed());
}

TEST_F(ServerCallWaitTest, NoSecondCallStartsWhileOneWaits)
{
    std::optional<int> second;
    // As a timer would, while the first call waits.
    m_notice.onShow = [&] { QTimer::singleShot(0, [&] { second = listReports(); }); };

    EXPECT_EQ(listReports(), ombrix::kWaitCancelled);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, ombrix::kNoAnswerInTime);
    EXPECT_EQ(m_notice.showings().size(), 1u);
    EXPECT_EQ(m_server.takeRequest(kListRequest), kListRequest);
    EXPECT_EQ(m_server.untakenConnections(), 0);
}

TEST_F(ServerCallWaitTest, CancelStopsTheRestOfItsBatchAndTheNextCallConnectsAfresh)
{
    {
        const dravik::ServerCallBatch batch;
        EXPECT_EQ(listReports(), ombrix::kWaitCancelled);
        EXPECT_EQ(listReports(), ombrix::kWaitCancelled);
        EXPECT_EQ(m_notice.showings().size(), 1u);
        EXPECT_EQ(m_server.takeRequest(kListRequest), kListRequest);
        EXPECT_EQ(m_server.untakenConnections(), 0);
    }
    EXPECT_EQ(listReports(), ombrix::kWaitCancelled);
    EXPECT_EQ(m_notice.showings().size(), 2u);
    EXPECT_EQ(m_server.takeRequest(kListRequest), kListRequest);
}

// What a stopped command took on the server (the project's update lock) is still given back.
TEST_F(ServerCallWaitTest, ACleanUpCallOfAStoppedBatchStillStarts)
{
    const dravik::ServerCallBatch batch;
    EXPECT_EQ(listReports(), ombrix::kWaitCancelled);
    EXPECT_EQ(m_server.takeRequest(kListRequest), kListRequest);
    {
        const dravik::ServerCallCleanup cleanup;
        EXPECT_EQ(listReports(), ombrix::kWaitCancelled);
        EXPECT_EQ(m_server.takeRequest(kListRequest), kListRequest);
    }
    EXPECT_EQ(m_notice.showings().size(), 2u);
    // After it, the rest of the command stays stopped.
    EXPECT_EQ(listReports(), ombrix::kWaitCancelled);
    EXPECT_EQ(m_notice.showings().size(), 2u);
    EXPECT_EQ(m_server.untakenConnections(), 0);
}

// A modal dialog a command opens runs a loop of its own: what the user presses there calls the
// server afresh, though the command was stopped before it, and a Cancel inside it stops no later press.
TEST_F(ServerCallWaitTest, ADialogOfAStoppedBatchCallsAfreshAtEachPress)
{
    const dravik::ServerCallBatch batch;
    EXPECT_EQ(listReports(), ombrix::kWaitCancelled);
    std::vector<int> presses;
    QEventLoop dialog;
    QTimer::singleShot(0, [&] {
        presses.push_back(listReports());
        presses.push_back(listReports());
        dialog.quit();
    });
    dialog.exec();
    EXPECT_EQ(presses, std::vector<int>(2, ombrix::kWaitCancelled));
    // Each press waited, was told, and was cancelled on its own.
    EXPECT_EQ(m_notice.showings().size(), 3u);
    // Back in the command, the rest of its calls stay stopped.
    EXPECT_EQ(listReports(), ombrix::kWaitCancelled);
    EXPECT_EQ(m_notice.showings().size(), 3u);
}

} // namespace
