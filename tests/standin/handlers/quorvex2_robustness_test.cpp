// What the module never sends to the second interface's commands: sizes the stand-in won't take
// and clients that go away half-way. The stand-in keeps serving and its data stay as they were.

#include <climits>

#include "tests/standin/raw_client.h"
#include "serverapi/wire/bytes.h"
#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/task_list_record.h"
#include "tests/standin/standin_fixture.h"

namespace standintest {
namespace {

// Builds requests byte by byte and sends them over a plain connection, so that sizes and
// break-offs the module itself would not produce can be tried. report() fills the record,
// withAdapter() puts the leading bytes before it, and a fresh client sends the result and reads
// back integers. A size that is refused is answered with -310 and a closed connection, whether it
// stands in the request or follows an acknowledgement of 0. Both tests end by checking that the
// project's reports, the stored values and the database are as they were.
class Quorvex2RobustnessTest : public ImpatientStandinTest {
protected:
    // Which number carries the size depends on the command: 3061 has it in at20 with a 1 in at268,
    // while the other commands used here have their count or length in at268.
    ombrix::ReportRecord report(std::int32_t command, std::int32_t at20, std::int32_t at268) const
    {
        ombrix::ReportRecord r;
        r.command = command;
        r.project = "Alpha";
        r.recordNumber = at20;
        r.number = at268;
        r.userId = m_admin.userId();
        r.password = m_admin.password();
        return r;
    }

    static ombrix::Bytes withAdapter(const ombrix::Bytes& record)
    {
        ombrix::Bytes bytes(6, 0);
        bytes.insert(bytes.end(), record.begin(), record.end());
        return bytes;
    }
};

// The address list announces its length in this order, while the XML document's length goes
// through netInt(). A value of -1 becomes four bytes of 0xff.
ombrix::Bytes littleEndian(std::int32_t value)
{
    ombrix::Bytes b(4);
    ombrix::storeLE32(b.data(), value);
    return b;
}

TEST_F(Quorvex2RobustnessTest, SizesTheStandinWillNotTakeAreRefused)
{
    constexpr std::int32_t huge = INT_MAX;
    ombrix::UserRequestRecord import;
    import.command = 2042;
    import.project = "Alpha";
    import.status = 0x1111;
    import.userId = m_admin.userId();
    import.password = m_admin.password();

    ombrix::ReportRecord url = report(3045, 0, huge);
    url.type = '1';

    struct Case {
        const char* what;
        ombrix::Bytes request;
        ombrix::Bytes afterAck; // what the client sends once accepted
        // False where the bad size is already in the request, so that the refusal is the first
        // answer. True where the size follows in a second message, which the client may send only
        // after reading a 0.
        bool acknowledged;
    };
    const Case cases[] = {
        { "2^31-1 records to change", withAdapter(ombrix::wire::encode(report(3047, 0, huge))), {}, false },
        { "a negative number of records", withAdapter(ombrix::wire::encode(report(3047, 0, -1))), {}, false },
        { "a URL of 2^31-1 bytes", withAdapter(ombrix::wire::encode(url)), {}, false },
        { "a misc item of 2^31-1 bytes", withAdapter(ombrix::wire::encode(report(3061, huge, 1))), {}, false },
        { "2^31-1 information entries", withAdapter(ombrix::wire::encode(report(3065, 0, huge))), {}, false },
        { "an address list of 2^31-1 bytes", withAdapter(ombrix::wire::encode(report(3055, 0, 3))), littleEndian(huge),
            true },
        { "an address list of negative length", withAdapter(ombrix::wire::encode(report(3055, 0, 3))), littleEndian(-1),
            true },
        { "an XML document of 2^31-1 bytes", withAdapter(ombrix::wire::encode(import)), ombrix::netInt(huge), true },
    };
    // Each case needs its own connection, because the refusal ends the one it came on.
    for (const Case& c : cases) {
        RawClient client(m_standin->port());
        client.send(c.request);
        if (c.acknowledged) {
            ASSERT_EQ(client.readInt(), 0) << c.what;
            client.send(c.afterAck);
        }
        // For a case that is not acknowledged this is the first integer read, so it also shows
        // that no 0 was sent ahead of the refusal.
        EXPECT_EQ(client.readInt(), -310) << c.what;
        EXPECT_TRUE(client.closedByServer()) << c.what;
    }
    EXPECT_EQ(listReports("Alpha").size(), 10u);
    EXPECT_EQ(queryNumber("SELECT count(*) FROM keyed_values WHERE key IN ('url', 'security', 'xml-import')"), 0);
    EXPECT_EQ(integrityCheck(), "ok");
}

TEST_F(Quorvex2RobustnessTest, AClientGoneHalfWayThroughABatchChangesNoRecord)
{
    const auto before = recordDetails("Alpha", 100001);
    ASSERT_TRUE(before);
    ombrix::TaskListRecord changed = *before;
    changed.name = "Changed";
    // One encoded record, although the request below announces two. The new name would show
    // afterwards if records were stored as they arrive.
    ombrix::Bytes records = ombrix::wire::encode(changed);
    {
        // The client lives only in this block, and its end closes the connection before the checks
        // below run.
        RawClient c(m_standin->port());
        c.sendRequest(report(3047, 0, 2));
        ASSERT_EQ(c.readInt(), 0);
        c.send(records); // the first of two records, then gone
    }
    {
        // A misc text whose bytes never all arrive.
        RawClient c(m_standin->port());
        c.sendRequest(report(3061, 100, 1));
        ASSERT_EQ(c.readInt(), 0);
        c.send(ombrix::Bytes(40, 'x'));
    }
    EXPECT_EQ(recordDetails("Alpha", 100001)->name, before->name);
    EXPECT_EQ(queryNumber("SELECT count(*) FROM keyed_values WHERE key LIKE 'misc%'"), 0);
    EXPECT_EQ(listReports("Alpha").size(), 10u);
    EXPECT_EQ(integrityCheck(), "ok");
}

} // namespace
} // namespace standintest
