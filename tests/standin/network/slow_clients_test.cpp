// Clients that take their time, and a host that hoards connections it never uses: neither may hold
// the database's write lock while it dawdles, nor lock other clients out.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/standin/raw_client.h"
#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/text_lengths_header.h"
#include "tests/standin/standin_fixture.h"

namespace standintest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A call another client held up would wait for the stand-in's deadline (60 s, below); one that was not
// comes back well before this, however busy the machine.
constexpr auto kFarShortOfTheDeadline = 20s;

// The stand-in's deadlines are far longer than any of these tests, so whatever is cut off here is
// cut off by a cap, not by time.
class SlowClientsTest : public StandinTest {
protected:
    testsupport::StandinProcess::Options standinOptions() const override
    {
        testsupport::StandinProcess::Options o;
        o.timeoutSeconds = 60;
        return o;
    }

    void SetUp() override
    {
        StandinTest::SetUp();
        createProject("Alpha");
        addUser("Alpha", "alice", 3, "alicepw");
    }
};

// A writer that sends the three texts of a record, slowly; its texts and their lengths.
class TextWriter {
public:
    TextWriter(const testsupport::TempAdminAccount& admin, std::uint16_t port, std::int32_t record)
        : m_client(port, 10s)
    {
        ombrix::ReportRecord request;
        request.command = 3042;
        request.project = "Alpha";
        request.recordNumber = record;
        request.number = 7; // all three texts are written
        request.userId = admin.userId();
        request.password = admin.password();
        m_client.sendRequest(request);
        m_accepted = m_client.readInt() == 0;
        ombrix::TextLengthsHeader header;
        header.lengths = { 15, 2, 2 };
        m_client.send(ombrix::wire::encode(header));
    }

    bool accepted() const { return m_accepted; }
    bool done() const { return m_sent == kTexts.size(); }
    void sendByte() { m_client.send(std::span(reinterpret_cast<const std::uint8_t*>(kTexts.data()) + m_sent++, 1)); }
    std::optional<std::int32_t> result() { return m_client.readInt(); }

private:
    static constexpr std::string_view kTexts{ "slowly written\0r\0v", 19 };
    RawClient m_client;
    bool m_accepted = false;
    std::size_t m_sent = 0;
};

TEST_F(SlowClientsTest, TricklingWriterHoldsNoLockAndStillCompletes)
{
    TextWriter writer(m_admin, m_standin->port(), 100002);
    ASSERT_TRUE(writer.accepted());
    // Between every two bytes of the writer, another user writes and logs in, at once each time.
    int cost = 0;
    while (!writer.done()) {
        writer.sendByte();
        const auto start = Clock::now();
        EXPECT_EQ(ombrix()->ModifyCost("Alpha", "alice", "alicepw", 100003, QString::number(++cost)), -406);
        EXPECT_EQ(ombrix()->Login("Alpha", "alice", "alicepw", "a"), 3);
        // A lock held by the writer would keep these waiting until its 60-s deadline cut it off.
        EXPECT_LT(Clock::now() - start, kFarShortOfTheDeadline) << "after byte " << cost;
    }
    EXPECT_EQ(writer.result(), -406);

    QString rep, res, ver;
    ombrix()->ReadReportDetails("Alpha", adminId(), adminPassword(), 100002, &rep, &res, &ver);
    EXPECT_EQ(rep + "|" + res + "|" + ver, "slowly written|r|v");
    EXPECT_EQ(recordDetails("Alpha", 100003)->cost, std::to_string(cost) + ".000");
    EXPECT_EQ(integrityCheck(), "ok");
}

// The writer's checks are made again on the data as they are when it writes: a record deleted while
// its texts were on their way is not written to.
TEST_F(SlowClientsTest, TricklingWriterIsRefusedWhatChangedMeanwhile)
{
    TextWriter writer(m_admin, m_standin->port(), 100004);
    ASSERT_TRUE(writer.accepted());
    writer.sendByte();
    ASSERT_EQ(ombrix()->DeleteReport("Alpha", adminId(), adminPassword(), 100004), -406);
    while (!writer.done())
        writer.sendByte();
    EXPECT_EQ(writer.result(), -319); // deleted record
    EXPECT_EQ(integrityCheck(), "ok");
}

TEST_F(SlowClientsTest, HostHoardingConnectionsLocksNoOtherHostOut)
{
    // 130 connections from one host, each with a first byte of an opening it never finishes.
    std::vector<std::unique_ptr<RawClient>> hoard;
    const std::uint8_t zero = 0;
    for (int i = 0; i < 130; ++i) {
        hoard.push_back(std::make_unique<RawClient>(m_standin->port(), 20ms, "127.0.0.2"));
        hoard.back()->send(std::span(&zero, 1));
    }

    const auto start = Clock::now();
    EXPECT_EQ(ombrix()->Login("Alpha", "alice", "alicepw", "a"), 3);
    // Locked out, it would wait for the hoard to be cut off at its 60-s deadline.
    EXPECT_LT(Clock::now() - start, kFarShortOfTheDeadline);

    int open = 0;
    for (const auto& client : hoard)
        open += client->closedByServer() ? 0 : 1;
    EXPECT_GT(open, 0);
    EXPECT_LE(open, 32);
}

} // namespace
} // namespace standintest
