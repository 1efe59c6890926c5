/*
 * Exercises uploading, downloading, listing and deleting of report attachments against a scripted
 * server and real files in a temporary folder. Each call opens with a fixed-size request; a 0 from
 * the server lets it go on, another value such as kProjectLocked ends it. An upload then sends the
 * bare file bytes, a download receives a length, the bytes and a final result, and a list receives
 * a count and entries of 276 bytes. The failure tests mostly watch the local folder, since a
 * download may replace a file only after the whole exchange has succeeded.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "member_fixture.h"
#include "tests/support/fake_server.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace membertest;
using com::Variant;
using testsupport::FakeServer;
using testsupport::Script;
using testsupport::toHex;

constexpr com::DISPID kAttachFile = 5;
constexpr com::DISPID kReadAttachment = 27;
constexpr com::DISPID kReadAttachmentList = 28;
constexpr com::DISPID kDeleteAttachment = 64;

// Size of one list entry on the wire and in the array given to the caller.
constexpr std::size_t kEntry = 276;
// Everything the server reads before its first answer; file data of an upload starts at this
// offset.
constexpr std::size_t kOpening = kAdapterBytes + kReportRequestSize;
// Reported when the local file cannot be opened for reading, and also when a finished download
// cannot be put in its place.
constexpr std::int32_t kFileOpenFailed = -7;
// Reported for a length or count whose bytes exceed the configured cap.
constexpr std::int32_t kOutOfMemory = -8;
// Reported when the upload path itself is unusable, before a connection is made.
constexpr std::int32_t kLocalFailure = -999999;

void writeFile(const std::filesystem::path& path, const std::string& contents)
{
    // Opened in binary so the bytes land exactly as given, and replaces earlier content. The
    // temporary stream closes at the end of the statement, so the file is complete when a member
    // opens it.
    std::ofstream(path, std::ios::binary) << contents;
}

std::string readFile(const std::filesystem::path& path)
{
    // A missing file reads as empty text, so tests that care whether a file exists have to ask for
    // that separately.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::filesystem::path> listing(const std::filesystem::path& dir)
{
    // Bare names, without descending into folders. Directory order is unspecified, so compare the
    // result as a whole only where a single name is expected.
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename());
    return names;
}

class Attachments : public MemberTest {
protected:
    testsupport::TempDir m_work; // apart from the fixture's folder, so that listings hold only a test's files
};

// Each member's request, byte for byte, answered with a refusal that ends the call.
TEST_F(Attachments, RequestsCarryTheirFieldsAtTheDocumentedOffsets)
{
    const auto upload = m_work.file("plan.txt");
    writeFile(upload, "hello");
    // A colon counts as a separator like a slash, so nothing remains after the last one and the
    // request carries a substitute name.
    const auto colonEnded = m_work.file("notes:");
    writeFile(colonEnded, "abc");
    Variant listOut;

    struct Case {
        const char* what;
        com::DISPID member;
        std::vector<Variant> args;
        Bytes request;
        // Set for the member that has an out-parameter of its own among its arguments and needs
        // callPlainOut to supply it.
        bool plainOut = false;
    };
    // The fields lie at fixed offsets: the report number at 20, the type letter at 127, the index
    // at 129, the file length at 268 and the name at 272. An upper-case letter from the caller is
    // sent in lower case, as 'M' and 'V' show.
    const std::vector<Case> cases = {
        { "upload: lower-case type, bare name, file length", kAttachFile,
            { Variant(std::int32_t{ 100123 }), Variant(std::int16_t{ 'M' }), Variant(upload.string()) },
            reportRequest(
                3031, { { 20, be32(100123) }, { 127, text("m") }, { 268, be32(5) }, { 272, text("plan.txt") } }) },
        { "upload of a name ending in a separator goes as \"default\"", kAttachFile,
            { Variant(std::int32_t{ 7 }), Variant(std::int16_t{ 'v' }), Variant(colonEnded.string()) },
            reportRequest(3031, { { 20, be32(7) }, { 127, text("v") }, { 268, be32(3) }, { 272, text("default") } }) },
        { "download: type letter and index", kReadAttachment,
            { Variant(std::int32_t{ 100123 }), Variant(std::int16_t{ 'V' }), Variant(std::int16_t{ 3 }),
                Variant(m_work.file("out.bin").string()) },
            reportRequest(3030, { { 20, be32(100123) }, { 127, text("v") }, { 129, Bytes{ 3 } } }) },
        { "list", kReadAttachmentList, { Variant(std::int32_t{ 100123 }), Variant::byRef(&listOut) },
            reportRequest(3032, { { 20, be32(100123) } }) },
        { "delete: type letter and index", kDeleteAttachment,
            { Variant(std::int32_t{ 100123 }), Variant(std::int16_t{ 'm' }), Variant(std::int16_t{ 2 }) },
            reportRequest(3038, { { 20, be32(100123) }, { 127, text("m") }, { 129, Bytes{ 2 } } }), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Refusing instead of answering 0 stops each member right after its request, so one script
        // fits uploads, downloads, lists and deletions alike.
        FakeServer server(Script().expect(kOpening).sendInt(kProjectLocked));
        const auto result = c.plainOut ? callPlainOut(server.port(), c.member, withAccount(c.args))
                                       : call(server.port(), c.member, withAccount(c.args));
        // Compared as hex text, so a mismatch prints readable bytes.
        EXPECT_EQ(toHex(slice(server.received(0), kAdapterBytes, kReportRequestSize)), toHex(c.request));
        EXPECT_EQ(result.hr, com::S_FALSE);
        EXPECT_EQ(result.retval, kProjectLocked);
    }
    // A refused download must not even create its target.
    EXPECT_FALSE(std::filesystem::exists(m_work.file("out.bin")));
}

// The index travels as the low byte of count, the same byte for a fetch and a deletion whether the
// caller gave the index as a byte value or as a signed byte.
TEST_F(Attachments, FetchAndDeleteSendTheSameIndexByte)
{
    struct Case {
        std::int16_t count;
        std::uint8_t byte;
    };
    // As 16-bit values 0x80 is 128 and -128 is 0xFF80; both have the low byte 0x80 and must name
    // the same attachment. The same holds for 0xFF and -1.
    const Case cases[] = { { 0x7F, 0x7F }, { 0x80, 0x80 }, { -128, 0x80 }, { 0xFF, 0xFF }, { -1, 0xFF } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Each call gets a server of its own, so received(0) is its request in both comparisons.
        FakeServer fetch(Script().expect(kOpening).sendInt(kProjectLocked));
        call(fetch.port(), kReadAttachment,
            withAccount({ Variant(std::int32_t{ 100123 }), Variant(std::int16_t{ 'm' }), Variant(c.count),
                Variant(m_work.file("out.bin").string()) }));
        FakeServer remove(Script().expect(kOpening).sendInt(kProjectLocked));
        callPlainOut(remove.port(), kDeleteAttachment,
            withAccount({ Variant(std::int32_t{ 100123 }), Variant(std::int16_t{ 'm' }), Variant(c.count) }));

        // One expected byte is used for both requests. If the two members narrowed the index
        // differently, an attachment could be fetched under an index that deletes another.
        const Bytes key{ c.byte };
        EXPECT_EQ(toHex(slice(fetch.received(0), kAdapterBytes, kReportRequestSize)),
            toHex(reportRequest(3030, { { 20, be32(100123) }, { 127, text("m") }, { 129, key } })));
        EXPECT_EQ(toHex(slice(remove.received(0), kAdapterBytes, kReportRequestSize)),
            toHex(reportRequest(3038, { { 20, be32(100123) }, { 127, text("m") }, { 129, key } })));
    }
}

TEST_F(Attachments, RoundTripThroughTheServerKeepsTheBytes)
{
    // The explicit length is needed because the text contains a NUL and would otherwise end after
    // "packed". The zero and the bytes 0xFF and 0x01 show up any handling of the data as text.
    const std::string contents("packed\0data\xff\x01", 13);
    const auto source = m_work.file("report.gz");
    writeFile(source, contents);

    // The trailing expect would catch a terminator sent after the file.
    FakeServer uploadServer(Script().expect(kOpening).sendInt(0).expect(contents.size()).sendInt(kServerOk).expect(1));
    const auto uploaded = call(uploadServer.port(), kAttachFile,
        withAccount({ Variant(std::int32_t{ 100001 }), Variant(std::int16_t{ 'm' }), Variant(source.string()) }));
    EXPECT_EQ(uploaded.hr, com::S_OK);
    EXPECT_EQ(uploaded.retval, kServerOk);
    // Asks for one byte more than the file has, so an extra byte sent by the module would appear
    // in the comparison.
    const Bytes stored = slice(uploadServer.received(0), kOpening, contents.size() + 1);
    EXPECT_EQ(toHex(stored), toHex(text(contents)));

    // Downloaded over a longer file of the same name: only the received bytes remain.
    const auto target = m_work.file("copy.gz");
    // The old file holds 100 bytes against 13 received, so writing over it without truncating
    // would leave 87 of them at the end.
    writeFile(target, std::string(100, 'x'));
    FakeServer downloadServer(Script()
                                  .expect(kOpening)
                                  .sendInt(0)
                                  .sendInt(static_cast<std::int32_t>(stored.size()))
                                  .send(stored)
                                  .sendInt(kServerOk));
    const auto downloaded = call(downloadServer.port(), kReadAttachment,
        withAccount({ Variant(std::int32_t{ 100001 }), Variant(std::int16_t{ 'm' }), Variant(std::int16_t{ 0 }),
            Variant(target.string()) }));
    EXPECT_EQ(downloaded.hr, com::S_OK);
    EXPECT_EQ(downloaded.retval, kServerOk);
    EXPECT_EQ(readFile(target), contents);
    EXPECT_EQ(listing(m_work.path()).size(), 2u); // nothing temporary left beside it
}

TEST_F(Attachments, UploadThatCannotStartMakesNoConnection)
{
    writeFile(m_work.file("empty.txt"), "");
    std::filesystem::create_directory(m_work.file("folder"));
    struct Case {
        const char* what;
        std::string path;
        std::int32_t retval;
    };
    // The expected values tell the checks apart. An over-long name would give the missing-file
    // result if the file were looked for first, and a path cut at its NUL would lead to the empty
    // file and give 0.
    const std::vector<Case> cases = {
        { "empty file", m_work.file("empty.txt").string(), 0 },
        { "missing file", m_work.file("missing.txt").string(), kFileOpenFailed },
        { "a folder is no file", m_work.file("folder").string(), kLocalFailure },
        { "name longer than its field is refused before the file is looked at, not cut",
            m_work.file(std::string(256, 'n')).string(), kLocalFailure },
        { "path with a NUL would name another file", m_work.file("empty.txt").string() + std::string(1, '\0') + "x",
            kLocalFailure },
    };
    const int port = closedPort(); // a connection attempt would answer -3 instead
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = call(port, kAttachFile,
            withAccount({ Variant(std::int32_t{ 1 }), Variant(std::int16_t{ 'm' }), Variant(c.path) }));
        // An empty file is not a success although its Retval is 0; only the HRESULT tells the
        // caller that nothing was sent.
        EXPECT_EQ(result.hr, com::S_FALSE);
        EXPECT_EQ(result.retval, c.retval);
    }
}

TEST_F(Attachments, NameOfExactlyTheFieldLessItsTerminatorIsSent)
{
    // The name field is 256 bytes wide, so 255 characters plus the terminator fill it exactly.
    // Together with the refused 256 characters above, this fixes the limit from both sides.
    const std::string name(255, 'k');
    writeFile(m_work.file(name), "z");
    FakeServer server(Script().expect(kOpening).sendInt(kProjectLocked));
    call(server.port(), kAttachFile,
        withAccount({ Variant(std::int32_t{ 1 }), Variant(std::int16_t{ 'm' }), Variant(m_work.file(name).string()) }));
    const Bytes request = slice(server.received(0), kAdapterBytes, kReportRequestSize);
    // The slice takes in the byte after the name as well, so a missing terminator would show.
    EXPECT_EQ(toHex(slice(request, 272, 256)), toHex(record(256, { { 0, text(name) } })));
}

TEST_F(Attachments, DownloadThatCannotBeWrittenReportsTheLocalFileAndLeavesNothing)
{
    const auto occupied = m_work.file("occupied"); // a folder stands where the file should go
    std::filesystem::create_directory(occupied);
    struct Case {
        const char* what;
        std::filesystem::path target;
    };
    for (const Case& c :
        { Case{ "folder in the way", occupied }, Case{ "missing folder", m_work.file("nowhere/a.bin") } }) {
        SCOPED_TRACE(c.what);
        // The server completes its part without error, so the failure can only come from the local
        // file, and it must win over the server's kServerOk.
        FakeServer server(Script().expect(kOpening).sendInt(0).sendInt(4).send(Bytes{ 1, 2, 3, 4 }).sendInt(kServerOk));
        const auto result = call(server.port(), kReadAttachment,
            withAccount({ Variant(std::int32_t{ 5 }), Variant(std::int16_t{ 'm' }), Variant(std::int16_t{ 1 }),
                Variant(c.target.string()) }));
        EXPECT_EQ(result.hr, com::S_FALSE);
        EXPECT_EQ(result.retval, kFileOpenFailed);
        // Only the folder made at the start may be there: no temporary file, and no "nowhere"
        // folder created on the way.
        EXPECT_EQ(listing(m_work.path()), std::vector<std::filesystem::path>{ "occupied" });
        // The listing does not look into folders, so a file dropped inside this one needs its own
        // check.
        EXPECT_TRUE(std::filesystem::is_empty(occupied));
    }
}

TEST_F(Attachments, DownloadOfLengthZeroWritesNoFile)
{
    const auto target = m_work.file("old.txt");
    writeFile(target, "stale content");
    const auto absent = m_work.file("absent.txt");
    // Length 0 is tried on a file that exists and on one that does not. Both calls succeed, yet
    // the first file keeps its old content and the second is not created, so success alone does
    // not tell a caller that a file was written.
    for (const auto& path : { target, absent }) {
        FakeServer server(Script().expect(kOpening).sendInt(0).sendInt(0).sendInt(kServerOk));
        const auto result = call(server.port(), kReadAttachment,
            withAccount({ Variant(std::int32_t{ 5 }), Variant(std::int16_t{ 'm' }), Variant(std::int16_t{ 1 }),
                Variant(path.string()) }));
        EXPECT_EQ(result.hr, com::S_OK);
        EXPECT_EQ(result.retval, kServerOk);
    }
    EXPECT_EQ(readFile(target), "stale content");
    EXPECT_FALSE(std::filesystem::exists(absent));
}

TEST_F(Attachments, DownloadThatFailsLeavesTheLocalFileAlone)
{
    // Lowers the cap so that a length of 1001 is the first one refused, without any large
    // transfer.
    setLinkSetting("MaxBlockBytes", 1000);
    struct Case {
        const char* what;
        Script script;
        std::int32_t retval;
    };
    // The cases walk through the exchange, breaking it one step later each time. Receiving all the
    // data is not enough: without the four bytes of the final result the answer is -4 and the old
    // file stays, even when the length was 0 and there was nothing to write.
    const std::vector<Case> cases = {
        { "negative length", Script().expect(kOpening).sendInt(0).sendInt(-2000), -2000 },
        { "length above the cap", Script().expect(kOpening).sendInt(0).sendInt(1001), kOutOfMemory },
        { "server closes inside the data", Script().expect(kOpening).sendInt(0).sendInt(10).send(Bytes{ 1, 2 }).close(),
            -4 },
        { "server closes after the data, before its final result",
            Script().expect(kOpening).sendInt(0).sendInt(3).send(Bytes{ 'n', 'e', 'w' }).close(), -4 },
        { "server closes inside the final result",
            Script().expect(kOpening).sendInt(0).sendInt(3).send(Bytes{ 'n', 'e', 'w', 0xFF, 0xFF }).close(), -4 },
        { "length 0, then the server closes", Script().expect(kOpening).sendInt(0).sendInt(0).close(), -4 },
    };
    // Bytes no text file holds, so a rewrite of any kind shows.
    const std::string previous("prev\0ious\r\n\xff", 12);
    const auto target = m_work.file("kept.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restored before every case, so damage done by one cannot pass for damage done by the
        // next.
        writeFile(target, previous);
        FakeServer server(c.script);
        const auto result = call(server.port(), kReadAttachment,
            withAccount({ Variant(std::int32_t{ 5 }), Variant(std::int16_t{ 'm' }), Variant(std::int16_t{ 1 }),
                Variant(target.string()) }));
        EXPECT_EQ(result.hr, com::S_FALSE);
        EXPECT_EQ(result.retval, c.retval);
        EXPECT_EQ(readFile(target), previous);
        // A download that keeps its data in a temporary file has to remove it on failure too.
        EXPECT_EQ(listing(m_work.path()), std::vector<std::filesystem::path>{ "kept.txt" });
    }
}

TEST_F(Attachments, ListTurnsTheEntriesIntegersToHostOrderAndPassesTheRest)
{
    // Two entries; the bytes the module does not interpret carry markers that must pass unchanged.
    const auto entries = [](Bytes (*encodeInt)(std::int32_t)) {
        // The encoder is a parameter so that one description yields both sides: be32 gives what
        // the server sends, host32 what the caller should receive. Only the integers at 4, 264 and
        // 268 differ between the two blocks; the letters, the index byte and the markers at 2 and
        // 273 are the same in both.
        Bytes block = record(kEntry,
            { { 0, text("m") }, { 1, Bytes{ 0 } }, { 2, Bytes{ 0xAA, 0xBB } }, { 4, encodeInt(11) },
                { 8, text("plan.gz") }, { 264, encodeInt(2048) }, { 268, encodeInt(-3) }, { 272, text("l") },
                { 273, Bytes{ 1, 2, 3 } } });
        const Bytes second = record(kEntry,
            { { 0, text("v") }, { 1, Bytes{ 0xFF } }, { 4, encodeInt(0x01020304) }, { 8, text("dvk_url.url") },
                { 264, encodeInt(7) } });
        block.insert(block.end(), second.begin(), second.end());
        return block;
    };

    FakeServer server(Script().expect(kOpening).sendInt(0).sendInt(2).send(entries(be32)).sendInt(kServerOk));
    // Starts out holding an empty array, which the call has to replace with the entries.
    Variant list(com::ByteArray{});
    const auto result = call(
        server.port(), kReadAttachmentList, withAccount({ Variant(std::int32_t{ 100001 }), Variant::byRef(&list) }));
    expectRecordList(result, list, 2, entries(host32));
}

TEST_F(Attachments, ListCountsShapeTheResult)
{
    // The cap is in bytes while the server sends a number of entries: 10 entries make 2760 bytes
    // and fit, 11 make 3036 and do not.
    setLinkSetting("MaxBlockBytes", 10 * kEntry);
    struct Case {
        const char* what;
        Script script;
        com::HRESULT hr;
        std::int32_t retval;
        bool emptyArray;
    };
    // The last count guards the multiplication. 0x7FFFFFFF times 276, kept to 32 bits, comes out
    // as -276, which would pass a signed comparison with the cap.
    const std::vector<Case> cases = {
        { "no entries", Script().expect(kOpening).sendInt(0).sendInt(0).sendInt(kServerOk), com::S_OK, 0, true },
        { "negative count", Script().expect(kOpening).sendInt(0).sendInt(-1512), com::S_FALSE, -1512, false },
        { "count beyond the cap", Script().expect(kOpening).sendInt(0).sendInt(11), com::S_FALSE, kOutOfMemory, false },
        { "count whose bytes overflow 32 bits", Script().expect(kOpening).sendInt(0).sendInt(0x7FFFFFFF), com::S_FALSE,
            kOutOfMemory, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server(c.script);
        Variant list;
        const auto result = call(server.port(), kReadAttachmentList,
            withAccount({ Variant(std::int32_t{ 100001 }), Variant::byRef(&list) }));
        EXPECT_EQ(result.hr, c.hr);
        EXPECT_EQ(result.retval, c.retval);
        // An empty list is a success that hands over an array without elements, whereas a failure
        // leaves the caller's Variant without one. The null check keeps these two apart.
        EXPECT_EQ(list.bytes() != nullptr && list.bytes()->empty(), c.emptyArray);
    }
}

TEST_F(Attachments, DeleteReportsThroughItsPlainOutParameter)
{
    // A deletion carries no payload, so the final result follows directly on the opening 0.
    FakeServer server(Script().expect(kOpening).sendInt(0).sendInt(kServerOk));
    const auto result = callPlainOut(server.port(), kDeleteAttachment,
        withAccount({ Variant(std::int32_t{ 9 }), Variant(std::int16_t{ 'm' }), Variant(std::int16_t{ 1 }) }));
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, kServerOk);
}

} // namespace
