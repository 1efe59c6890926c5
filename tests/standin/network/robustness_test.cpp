// What the module never sends: truncated requests, sizes the stand-in won't take, clients that go
// away or stall half-way, garbage, many clients at once and a killed server. The stand-in keeps
// serving and its database stays whole.

#include <atomic>
#include <chrono>
#include <climits>
#include <thread>

#include "tests/standin/raw_client.h"
#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/text_lengths_header.h"
#include "tests/standin/standin_fixture.h"

namespace standintest {
namespace {

using namespace std::chrono_literals;

// Works on a project Alpha whose ten records are numbered 100001 to 100010, with server deadlines
// short enough to wait for. Tests misbehave through RawClient and then use the module as a
// well-behaved client to see that nothing was harmed.
class RobustnessTest : public ImpatientStandinTest {
protected:
    // Gives a request that is valid as far as project and login go, so a refusal comes from what
    // the test changes in it afterwards. The number stays 0 for commands that name no record.
    ombrix::ReportRecord request(std::int32_t command, std::int32_t number = 0)
    {
        ombrix::ReportRecord r;
        r.command = command;
        r.project = "Alpha";
        r.recordNumber = number;
        r.userId = m_admin.userId();
        r.password = m_admin.password();
        return r;
    }

    // The stand-in still answers, and its database is whole and unchanged in what counts.
    void expectServingAndIntact(int records = 10)
    {
        // Listing goes through the module, so this one line checks both that the server answers
        // and that no record was added or lost.
        EXPECT_EQ(listReports("Alpha").size(), static_cast<std::size_t>(records));
        EXPECT_EQ(integrityCheck(), "ok");
    }

    // Joins the three texts so one comparison covers them, as in r|s|v. The return code is
    // ignored: a refused read shows only as a mismatch.
    QString report(int number)
    {
        QString rep, res, ver;
        ombrix()->ReadReportDetails("Alpha", adminId(), adminPassword(), number, &rep, &res, &ver);
        return rep + "|" + res + "|" + ver;
    }
};

TEST_F(RobustnessTest, TruncatedRequestsChangeNothing)
{
    ombrix::ReportRecord submit = request(3001);
    // For command 3001 this field announces the length of the text that follows, here six bytes.
    submit.number = 6;
    ombrix::Bytes full(6, 0);
    const auto record = ombrix::wire::encode(submit);
    full.insert(full.end(), record.begin(), record.end());
    // The cuts fall before the first byte, inside the six leading address bytes, two bytes into
    // the record, further into it, and one byte short of its end.
    for (const std::size_t cut :
        { std::size_t{ 0 }, std::size_t{ 3 }, std::size_t{ 8 }, std::size_t{ 100 }, full.size() - 1 }) {
        RawClient c(m_standin->port());
        c.send(std::span(full).first(cut));
        c.close();
    }
    // The whole request with only part of its text.
    {
        RawClient c(m_standin->port());
        c.send(full);
        // A 0 is the server's go-ahead for the text. Only three of the six promised bytes follow
        // before the client's destructor closes the connection.
        EXPECT_EQ(c.readInt(), 0);
        c.send(std::span(reinterpret_cast<const std::uint8_t*>("abc"), 3));
    }
    expectServingAndIntact();
    EXPECT_EQ(submitTask("Alpha", "Next"), 100011); // no number was used up
}

TEST_F(RobustnessTest, SizesTheStandinWillNotTakeAreRefused)
{
    const std::int32_t huge = INT_MAX;
    struct Case {
        const char* what;
        ombrix::ReportRecord request;
        std::vector<std::int32_t> afterAck; // integers the client sends once accepted
        bool acknowledged;
    };
    // The third argument goes into the field whose meaning depends on the command: a text length
    // for 3001, 3004 and 3033, the choice of texts for 3042.
    auto with = [&](std::int32_t command, std::int32_t number, std::int32_t at268) {
        ombrix::ReportRecord r = request(command, number);
        r.number = at268;
        return r;
    };
    // Cases marked false are refused on the request record alone. Those marked true carry their
    // bad size in the integers after it, so the server first answers 0. In the sum case two
    // lengths of 40 << 20, or 41,943,040 bytes, and one of 1 make 83,886,081 bytes together.
    const Case cases[] = {
        { "a text of 2^31-1 bytes", with(3001, 0, huge), {}, false },
        { "a text of negative length", with(3001, 0, -5), {}, false },
        { "a status text of 2^31-1 bytes", with(3004, 100001, huge), {}, false },
        { "a query of 2^31-1 bytes", with(3033, 0, huge), {}, false },
        { "texts of 2^31-1 bytes", with(3042, 100001, 7), { huge, 1, 1 }, true },
        { "texts that add up to too much", with(3042, 100001, 7), { 40 << 20, 40 << 20, 1 }, true },
        { "2^31-1 links", with(3048, 0, 0), { huge }, true },
        { "a negative number of links", with(3048, 0, 0), { -1 }, true },
    };
    for (const Case& c : cases) {
        RawClient client(m_standin->port());
        client.sendRequest(c.request);
        if (c.acknowledged) {
            ASSERT_EQ(client.readInt(), 0) << c.what;
            for (const std::int32_t v : c.afterAck)
                client.sendInt(v);
        }
        // The refusal must arrive before the connection closes, so the client learns the reason
        // and doesn't just lose the line.
        EXPECT_EQ(client.readInt(), -310) << c.what;
        EXPECT_TRUE(client.closedByServer()) << c.what;
    }
    expectServingAndIntact();
}

TEST_F(RobustnessTest, ClientGoneMidExchangeLeavesEverythingAsItWas)
{
    ASSERT_EQ(ombrix()->WriteReportInfo("Alpha", adminId(), adminPassword(), 100002, "r", "s", "v", 7), -406);
    {
        RawClient c(m_standin->port());
        c.sendRequest(request(3042, 100002));
        ASSERT_EQ(c.readInt(), 0);
        ombrix::TextLengthsHeader h;
        // Twelve bytes are announced and six sent: the first text arrives whole, the second breaks
        // off after two bytes. Texts stored as they arrive would leave the record with a new first
        // text and old others.
        h.lengths = { 4, 4, 4 };
        c.send(ombrix::wire::encode(h));
        c.send(std::span(reinterpret_cast<const std::uint8_t*>("new\0ne"), 6));
    }
    {
        RawClient c(m_standin->port());
        c.sendRequest(request(3048));
        ASSERT_EQ(c.readInt(), 0);
        c.sendInt(2);
        c.send(ombrix::Bytes(40, 0));
    }
    // The texts written at the start must all still be there, the first one included.
    EXPECT_EQ(report(100002), "r|s|v");
    EXPECT_TRUE(predecessorList("Alpha").empty());
    expectServingAndIntact();
}

TEST_F(RobustnessTest, GarbageIsAnsweredWithARefusal)
{
    const std::string httpGet = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
    // The command is read from the four bytes after the six of the address. In the HTTP text those
    // are the letters HTTP, in ten zero bytes they are 0, and in the run of 0xFF they are -1.
    struct Case {
        const char* what;
        ombrix::Bytes bytes;
    } cases[] = {
        { "text", ombrix::Bytes(httpGet.begin(), httpGet.end()) },
        { "command 0", ombrix::Bytes(10, 0) },
        { "all ones", ombrix::Bytes(600, 0xFF) },
    };
    for (const Case& c : cases) {
        RawClient client(m_standin->port());
        client.send(c.bytes);
        EXPECT_EQ(client.readInt(), -315) << c.what;
    }
    // In the range of a record kind but with no command behind it: the whole record is read first.
    for (const std::int32_t command : { 3014, 3050 }) {
        RawClient client(m_standin->port());
        client.sendRequest(request(command));
        EXPECT_EQ(client.readInt(), -315) << command;
    }
    // The same check for the other kind of request record, which has its own layout and command
    // range.
    ombrix::UserRequestRecord unused;
    unused.command = 2005;
    RawClient client(m_standin->port());
    client.sendRequest(unused);
    EXPECT_EQ(client.readInt(), -315);
    expectServingAndIntact();
}

TEST_F(RobustnessTest, StalledClientIsCutOffWhileOthersGoOn)
{
    // The client's time-out is longer than the server's deadline, so closedByServer is still
    // waiting when the cut comes.
    RawClient stalled(m_standin->port(), 10s);
    stalled.sendRequest(request(3042, 100003));
    ASSERT_EQ(stalled.readInt(), 0); // accepted, and it says nothing more

    const auto start = std::chrono::steady_clock::now();
    // This goes to the very record the stalled client was accepted for, so a lock held on its
    // behalf would show here.
    EXPECT_EQ(ombrix()->ModifyCost("Alpha", adminId(), adminPassword(), 100003, "5"), -406);
    EXPECT_TRUE(stalled.closedByServer());
    // Below the client's own 10 s, so the wait has to end by the server closing.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);
    expectServingAndIntact();
}

// A byte every 200 ms keeps no connection alive: the opening has one deadline from the accept, and
// the exchange after it one of its own (a second each here).
TEST_F(RobustnessTest, TricklingClientIsCutOffAtItsDeadline)
{
    ombrix::Bytes opening(6, 0);
    const ombrix::Bytes record = ombrix::wire::encode(request(3001));
    opening.insert(opening.end(), record.begin(), record.end());
    ombrix::ReportRecord submit = request(3001);
    submit.number = 1000;
    // The first pass trickles the opening itself. The second sends the request whole, with a text
    // of 1000 bytes announced, and then trickles the same bytes as that text. At five bytes a
    // second, a deadline of one second falls after about the fifth byte.
    for (const bool inTheRequest : { false, true }) {
        SCOPED_TRACE(inTheRequest ? "after the opening" : "in the opening");
        RawClient client(m_standin->port(), 200ms);
        if (inTheRequest) {
            client.sendRequest(submit);
            ASSERT_EQ(client.readInt(), 0);
        }
        bool closed = false;
        for (std::size_t i = 0; i < opening.size() && !closed; ++i) {
            client.send(std::span(opening).subspan(i, 1));
            closed = client.closedByServer(); // waits 200 ms for the server to close
        }
        // Closed before the last byte: the deadline ended it, not the end of the trickle.
        EXPECT_TRUE(closed);
    }
    expectServingAndIntact();
}

TEST_F(RobustnessTest, ManyClientsAtOnce)
{
    // Counted across eight threads, hence atomic; the total is read only after all of them are
    // joined.
    std::atomic<int> failures{ 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // Each call to ombrix() makes a client of its own, so the threads share no connection.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 15; ++i) {
                // Neighbouring threads start on neighbouring records and move on by one each
                // round, wrapping after 100010: thread 7 begins at 100008 and is back at 100001 in
                // its fourth round. All threads so meet the same records over time.
                const int number = 100001 + (t + i) % 10;
                if (ombrix()->ModifyCost("Alpha", adminId(), adminPassword(), number, QString::number(t)) != -406)
                    ++failures;
                com::Variant list(com::ByteArray{});
                if (ombrix()->ListReports("Alpha", adminId(), adminPassword(), &list) != 10)
                    ++failures;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures, 0);
    expectServingAndIntact();
}

TEST_F(RobustnessTest, KilledServerKeepsWhatWasCommittedAndNothingElse)
{
    const int kept = submitTask("Alpha", "Kept");
    RawClient halfway(m_standin->port());
    halfway.sendRequest(request(3042, kept));
    ASSERT_EQ(halfway.readInt(), 0);
    ombrix::TextLengthsHeader h;
    // Lengths are announced but no text is sent, so the server is killed in the middle of an
    // accepted write.
    h.lengths = { 4, 1, 1 };
    halfway.send(ombrix::wire::encode(h));

    m_standin->kill();
    m_standin->start();
    EXPECT_EQ(integrityCheck(), "ok");
    // The ten records of the project and the one submitted before the kill.
    EXPECT_EQ(listReports("Alpha").size(), 11u);
    // The text submitted with the record survives; the half-made write has left no trace in any of
    // the three.
    EXPECT_EQ(report(kept), "details||");
}

} // namespace
} // namespace standintest
