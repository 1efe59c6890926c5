// A client thread that stops waiting ends the call another thread runs on the module's object: the
// conversation is closed at once instead of at the link's deadline, and the object takes no more calls.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "module_fixture.h"
#include "platform/com/com.h"
#include "serverapi/wire/result_codes.h"
#include "tests/support/silent_server.h"

namespace {

using com::Variant;
using moduletest::RegisteredModule;

constexpr com::DISPID kListReports = 19; // project, user id, password, VARIANT* List
constexpr com::DISPID kOmbrixHost = 46;
constexpr com::DISPID kOmbrixPort = 47;
constexpr std::size_t kListRequest = 6 + 568; // adapter address and report record

class Cancel : public RegisteredModule {
protected:
    void SetUp() override
    {
        RegisteredModule::SetUp();
        m_object = create("Velmora.Ombrix");
        ASSERT_TRUE(m_object);
        ASSERT_EQ(com::putProperty(m_object.get(), kOmbrixHost, Variant("127.0.0.1")), com::S_OK);
        ASSERT_EQ(com::putProperty(m_object.get(), kOmbrixPort, Variant(m_server.port())), com::S_OK);
        ASSERT_EQ(m_object->QueryInterface(com::IID_ICallCancel, m_canceller.put()), com::S_OK);
    }

    std::int32_t listReports()
    {
        Variant list(com::ByteArray{});
        std::vector<Variant> args{ Variant("Plan"), Variant("alice"), Variant("secret"), Variant::byRef(&list) };
        Variant result;
        m_object->Invoke(kListReports, com::DISPATCH_METHOD, args, &result);
        return result.i4() ? *result.i4() : 0;
    }

    testsupport::SilentServer m_server;
    com::ComPtr<com::IDispatch> m_object;
    com::ComPtr<com::ICallCancel> m_canceller;
};

TEST_F(Cancel, ACancelEndsTheWaitingCallAndClosesItsConnection)
{
    using Clock = std::chrono::steady_clock;
    // The deadline stays the default minute: only the cancel can end the call soon.
    std::atomic<std::int32_t> retval{ 1 };
    std::thread caller([&] { retval = listReports(); });
    ASSERT_EQ(m_server.takeRequest(kListRequest), kListRequest);
    const auto cancelledAt = Clock::now();
    EXPECT_EQ(m_canceller->cancel(), com::S_OK);
    caller.join();
    EXPECT_LT(Clock::now() - cancelledAt, std::chrono::seconds(30));
    EXPECT_EQ(retval.load(), ombrix::kReceiveFailed);
    EXPECT_TRUE(m_server.clientClosed());
}

TEST_F(Cancel, ACancelledObjectTakesNoFurtherCall)
{
    EXPECT_EQ(m_canceller->cancel(), com::S_OK);
    EXPECT_EQ(listReports(), ombrix::kConnectFailed);
    EXPECT_EQ(m_server.untakenConnections(), 0);
}

} // namespace
