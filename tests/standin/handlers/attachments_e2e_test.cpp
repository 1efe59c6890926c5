// Attachments through the module: upload, the record's list, download into a local file, deleting
// (the entry stays, marked), the record's attachment flag, and what an emptied project keeps.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "serverapi/wire/attachment_record.h"
#include "serverapi/wire/field_codec.h"
#include "tests/standin/standin_fixture.h"
#include "tests/standin/raw_client.h"
#include "tests/support/temp_dir.h"

namespace standintest {
namespace {

using ombrix::AttachmentRecord;

// Binary mode keeps line ends and other bytes unchanged on every platform. A file that can't be
// opened reads as an empty string.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// function returns. An existing file is replaced.
void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every byte value, and enough of them to take more than one read on either side.
std::string binaryContent()
{
    // As 7 is odd, i * 7 passes through all 256 byte values in each block of 256, and i / 256
    // moves the start by one per block: i = 0 gives 0, i = 256 gives 1793, whose low byte is 1.
    // Neighbouring blocks therefore differ, and one that is lost or sent twice shows up in the
    // comparison.
    std::string bytes;
    for (int i = 0; i < 300'000; ++i)
        bytes += static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

class AttachmentsTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        createProject("Alpha");
        m_task = submitTask("Alpha", "Design");
    }

    int attach(int record, char type, const std::filesystem::path& file)
    {
        return ombrix()->AttachFile(
            "Alpha", adminId(), adminPassword(), record, type, QString::fromStdString(file.string()));
    }

    // The list comes back empty both for a record without attachments and for a refusal; pass
    // result to tell a count of 0 from an error code.
    std::vector<AttachmentRecord> list(int record, int* result = nullptr)
    {
        com::Variant bytes(com::ByteArray{});
        const int count = ombrix()->ReadAttachmentList("Alpha", adminId(), adminPassword(), record, &bytes);
        if (result)
            *result = count;
        if (count <= 0 || !bytes.bytes())
            return {};
        return ombrix::wire::decodeList<AttachmentRecord>(*bytes.bytes(), ombrix::wire::IntOrder::Host);
    }

    int download(int record, char type, int index, const std::filesystem::path& to)
    {
        return ombrix()->ReadAttachment("Alpha", adminId(), adminPassword(), record, type, static_cast<short>(index),
            QString::fromStdString(to.string()));
    }

    // The outcome arrives through the last argument, not as a return value. A result of 0 means
    // the call never set it.
    int remove(int record, char type, int index)
    {
        int result = 0;
        ombrix()->DeleteAttachment(
            "Alpha", adminId(), adminPassword(), record, type, static_cast<short>(index), &result);
        return result;
    }

    // value_or avoids reading an empty optional when the record can't be found; the flag is then
    // that of a default record.
    char flag(int record) { return recordDetails("Alpha", record).value_or(ombrix::TaskListRecord{}).attachments; }

    testsupport::TempDir m_dir;
    int m_task = 0;
};

TEST_F(AttachmentsTest, UploadListDownloadAndDelete)
{
    const std::string content = binaryContent();
    writeFile(m_dir.file("plan notes.txt.gz"), content);
    writeFile(m_dir.file("dvk_url.url"), "<URL>\nhttp://example.com/\n<URL_END>\n");
    EXPECT_EQ(flag(m_task), '\0');

    // Sent as 'M' but listed as 'm' below: the type letter is stored in lower case.
    ASSERT_EQ(attach(m_task, 'M', m_dir.file("plan notes.txt.gz")), -406);
    ASSERT_EQ(attach(m_task, 'v', m_dir.file("dvk_url.url")), -406);
    // The flag has three states in this test: '\0' before anything was attached, 'y' while at
    // least one attachment is left, and 'n' once the last one is deleted.
    EXPECT_EQ(flag(m_task), 'y');

    int count = 0;
    auto entries = list(m_task, &count);
    ASSERT_EQ(count, 2);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, 'm');
    EXPECT_EQ(entries[0].fileName, "plan notes.txt.gz");
    // value4 carries the size of the content in bytes, here 300000.
    EXPECT_EQ(entries[0].value4, static_cast<std::int32_t>(content.size()));
    EXPECT_NE(entries[0].state, 'l');
    EXPECT_EQ(entries[1].type, 'v');
    EXPECT_EQ(entries[1].fileName, "dvk_url.url");

    // The download replaces whatever the local file held.
    writeFile(m_dir.file("fetched"), std::string(content.size() + 100, 'x'));
    // The local file is 100 bytes longer than the attachment, so writing over it without
    // truncating would leave a tail of 'x' and fail the comparison.
    ASSERT_EQ(download(m_task, entries[0].type, entries[0].index, m_dir.file("fetched")), -406);
    EXPECT_EQ(readFile(m_dir.file("fetched")), content);

    ASSERT_EQ(remove(m_task, entries[0].type, entries[0].index), -406);
    // Deleting keeps the entry in its place with its name and sets its state to 'l', so the second
    // entry can still be found at entries[1].
    entries = list(m_task);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].state, 'l');
    EXPECT_EQ(entries[0].fileName, "plan notes.txt.gz");
    EXPECT_EQ(flag(m_task), 'y') << "the link list is still attached";
    EXPECT_EQ(download(m_task, 'm', entries[0].index, m_dir.file("again")), -901);
    // A refused download must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("again")));
    EXPECT_EQ(remove(m_task, 'm', entries[0].index), -901);

    ASSERT_EQ(remove(m_task, 'v', entries[1].index), -406);
    EXPECT_EQ(flag(m_task), 'n');
}

TEST_F(AttachmentsTest, IndexesAreNeverGivenTwice)
{
    writeFile(m_dir.file("a.txt"), "a");
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(attach(m_task, 'm', m_dir.file("a.txt")), -406);
    auto entries = list(m_task);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0].index, entries[1].index);
    // Deletes the entry added last, because its index is the one that would come back if new
    // indexes were worked out from the attachments still present.
    ASSERT_EQ(remove(m_task, 'm', entries[1].index), -406);
    ASSERT_EQ(attach(m_task, 'm', m_dir.file("a.txt")), -406);
    entries = list(m_task);
    // The deleted entry still counts, so the new one is the third and can be compared with both
    // earlier indexes.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_NE(entries[2].index, entries[1].index);
    EXPECT_NE(entries[2].index, entries[0].index);
}

TEST_F(AttachmentsTest, RefusalsNameWhatIsWrong)
{
    writeFile(m_dir.file("a.txt"), "a");
    ASSERT_EQ(attach(m_task, 'm', m_dir.file("a.txt")), -406);
    // A deleted record is refused with its own code, -319, apart from the -2101 for a number that
    // was never given.
    const int gone = submitTask("Alpha", "Gone");
    ASSERT_EQ(ombrix()->DeleteReport("Alpha", adminId(), adminPassword(), gone), -406);

    struct Case {
        const char* what;
        int result;
        int expected;
    };
    // The calls run while the array is filled, from the first row to the last, and the loop only
    // compares the results. The lambda is called on the spot to get the code that list() passes
    // out through its pointer. The row with 'v' shows that an attachment is looked up by type and
    // index together.
    const Case cases[] = {
        { "attach to a record that isn't there", attach(999999, 'm', m_dir.file("a.txt")), -2101 },
        { "attach to a deleted record", attach(gone, 'm', m_dir.file("a.txt")), -319 },
        { "fetch an index never given", download(m_task, 'm', 42, m_dir.file("x")), -901 },
        { "fetch with another type letter", download(m_task, 'v', 1, m_dir.file("x")), -901 },
        { "delete an index never given", remove(m_task, 'm', 42), -901 },
        { "list a record that isn't there",
            [&] {
                int r = 0;
                list(999999, &r);
                return r;
            }(),
            -2101 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    // Only the attachment from the start is there: the refused uploads added nothing and the
    // refused deletion removed nothing.
    EXPECT_EQ(list(m_task).size(), 1u);
}

// Emptying a project numbers its records from the start again: a new record under an old number
// must not show the old record's files.
TEST_F(AttachmentsTest, EmptiedProjectKeepsNoAttachments)
{
    writeFile(m_dir.file("a.txt"), "a");
    // 100001 is the first number a project gives out, so this is the task from SetUp, and the
    // first task submitted after emptying gets the same number.
    ASSERT_EQ(attach(100001, 'm', m_dir.file("a.txt")), -406);
    ASSERT_EQ(ombrix()->EmptyProject("Alpha", adminId(), adminPassword()), -406);
    ASSERT_EQ(submitTask("Alpha", "New first"), 100001);
    int count = -1;
    EXPECT_TRUE(list(100001, &count).empty());
    EXPECT_EQ(count, 0);
    // Looks in the table itself, as an empty list alone would not show that the rows are gone.
    EXPECT_EQ(queryNumber("SELECT COUNT(*) FROM attachments"), 0);
}

TEST_F(AttachmentsTest, SizeTheStandinWontTakeIsRefusedBeforeTheBytes)
{
    // Builds the upload request by hand, because attach() takes a file and offers no way to
    // announce a length of its own.
    ombrix::ReportRecord request;
    request.command = 3031;
    request.project = "Alpha";
    request.userId = adminId().toStdString();
    request.password = adminPassword().toStdString();
    request.recordNumber = m_task;
    request.type = 'm';
    request.fileName = "big.bin";
    // The largest signed 32-bit value and a negative one. Each gets a new connection and must be
    // refused with -310 although no content has been sent.
    for (const std::int32_t length : { 0x7FFFFFFF, -1 }) {
        request.number = length;
        RawClient client(m_standin->port());
        client.sendRequest(request);
        EXPECT_EQ(client.readInt(), -310) << length;
    }
    EXPECT_TRUE(list(m_task).empty());
    // Still '\0' and not 'n', since nothing was ever attached.
    EXPECT_EQ(flag(m_task), '\0');
}

// A name with folder parts (which the module never sends) is kept as its last part, so a client
// that saves a download under the listed name stays in its own folder.
TEST_F(AttachmentsTest, StoredNameHasNoFolderParts)
{
    // Both kinds of slash separate folders. When the last part is ".." or empty, as in "../.." and
    // "a/", the name "default" takes its place.
    const std::pair<std::string, std::string> cases[] = { { "../../notes.txt", "notes.txt" },
        { "c:\\temp\\plan.gz", "plan.gz" }, { "../..", "default" }, { "a/", "default" } };
    for (const auto& [sent, kept] : cases) {
        ombrix::ReportRecord request;
        request.command = 3031;
        request.project = "Alpha";
        request.userId = adminId().toStdString();
        request.password = adminPassword().toStdString();
        request.recordNumber = m_task;
        request.type = 'm';
        // The announced length, which has to match the three bytes of "abc" sent below.
        request.number = 3;
        request.fileName = sent;
        RawClient client(m_standin->port());
        client.sendRequest(request);
        // The upload takes two steps: 0 answers the request and lets the content follow, and the
        // final result, -406, comes after the last byte. Reading for it before sending the content
        // would wait for an answer that isn't due yet.
        ASSERT_EQ(client.readInt(), 0) << sent;
        client.send(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("abc"), 3));
        ASSERT_EQ(client.readInt(), -406) << sent;
        // The rounds share one task, so its list grows; the newest entry is the last.
        EXPECT_EQ(list(m_task).back().fileName, kept) << sent;
    }
}

} // namespace
} // namespace standintest
