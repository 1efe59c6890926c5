#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ombrix7_call_fixture.h"
#include "tests/support/fake_server.h"
#include "tests/support/temp_dir.h"

namespace {

using com::Variant;
using ombrixtest::ascii;
using ombrixtest::Bytes;
using ombrixtest::hostInt;
using ombrixtest::kAdapterAddress;
using ombrixtest::kProjectLocked;
using ombrixtest::kReportRecord;
using ombrixtest::kServerOk;
using ombrixtest::netInt;
using ombrixtest::reportRequest;
using ombrixtest::slice;
using testsupport::FakeServer;
using testsupport::Script;
using testsupport::toHex;

constexpr com::DISPID kAttachFile = 5;
constexpr com::DISPID kReadAttachment = 27;
constexpr com::DISPID kReadAttachmentList = 28;
constexpr com::DISPID kDeleteAttachment = 64;

constexpr std::size_t kEntry = 276;
constexpr std::size_t kOpening = kAdapterAddress + kReportRecord;
constexpr std::int32_t kFileOpenFailed = -7;
constexpr std::int32_t kOutOfMemory = -8;
constexpr std::int32_t kLocalFailure = -999999;

void writeFile(const std::filesystem::path& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::filesystem::path> listing(const std::filesystem::path& dir)
{
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename());
    return names;
}

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

class Attachments : public ombrixtest::OmbrixCall {
protected:
    testsupport::TempDir dir;
};

// Each member's request, byte for byte, answered with a refusal that ends the call.
TEST_F(Attachments, RequestsCarryTheirFieldsAtTheDocumentedOffsets)
{
    const auto upload = dir.file("plan.txt");
    writeFile(upload, "hello");
    const auto colonEnded = dir.file("notes:");
    writeFile(colonEnded, "abc");
    Variant listOut;

    struct Case {
        const char* what;
        com::DISPID member;
        std::vector<Variant> args;
        Bytes request;
        bool plainOut = false;
    };
    const std::vector<Case> cases = {
        {"upload: lower-case type, bare name, file length",
         kAttachFile,
         {Variant(std::int32_t{100123}), Variant(std::int16_t{'M'}), Variant(upload.string())},
         reportRequest(3031, {{20, netInt(100123)}, {127, ascii("m")}, {268, netInt(5)}, {272, ascii("plan.txt")}})},
        {"upload of a name ending in a separator goes as \"default\"",
         kAttachFile,
         {Variant(std::int32_t{7}), Variant(std::int16_t{'v'}), Variant(colonEnded.string())},
         reportRequest(3031, {{20, netInt(7)}, {127, ascii("v")}, {268, netInt(3)}, {272, ascii("default")}})},
        {"download: type letter and index",
         kReadAttachment,
         {Variant(std::int32_t{100123}), Variant(std::int16_t{'V'}), Variant(std::int16_t{3}),
          Variant(dir.file("out.bin").string())},
         reportRequest(3030, {{20, netInt(100123)}, {127, ascii("v")}, {129, Bytes{3}}})},
        {"list",
         kReadAttachmentList,
         {Variant(std::int32_t{100123}), Variant::byRef(&listOut)},
         reportRequest(3032, {{20, netInt(100123)}})},
        {"delete: type letter and index",
         kDeleteAttachment,
         {Variant(std::int32_t{100123}), Variant(std::int16_t{'m'}), Variant(std::int16_t{2})},
         reportRequest(3038, {{20, netInt(100123)}, {127, ascii("m")}, {129, Bytes{2}}}),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server(Script().expect(kOpening).sendInt(kProjectLocked));
        const auto result = c.plainOut ? callPlainOut(server.port(), c.member, account(c.args))
                                       : call(server.port(), c.member, account(c.args));
        EXPECT_EQ(toHex(slice(server.received(0), kAdapterAddress, kReportRecord)), toHex(c.request));
        EXPECT_EQ(result.hr, com::S_FALSE);
        EXPECT_EQ(result.retval, kProjectLocked);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.bin")));
}

TEST_F(Attachments, RoundTripThroughTheServerKeepsTheBytes)
{
    const std::string contents("packed\0data\xff\x01", 13);
    const auto source = dir.file("report.gz");
    writeFile(source, contents);

    // The trailing expect would catch a terminator sent after the file.
    FakeServer uploadServer(
        Script().expect(kOpening).sendInt(0).expect(contents.size()).sendInt(kServerOk).expect(1));
    const auto uploaded = call(uploadServer.port(), kAttachFile,
                               account({Variant(std::int32_t{100001}), Variant(std::int16_t{'m'}), Variant(source.string())}));
    EXPECT_EQ(uploaded.hr, com::S_OK);
    EXPECT_EQ(uploaded.retval, kServerOk);
    const Bytes stored = slice(uploadServer.received(0), kOpening, contents.size() + 1);
    EXPECT_EQ(toHex(stored), toHex(bytesOf(contents)));

    // Downloaded over a longer file of the same name: only the received bytes remain.
    const auto target = dir.file("copy.gz");
    writeFile(target, std::string(100, 'x'));
    FakeServer downloadServer(Script()
                                  .expect(kOpening)
                                  .sendInt(0)
                                  .sendInt(static_cast<std::int32_t>(stored.size()))
                                  .send(stored)
                                  .sendInt(kServerOk));
    const auto downloaded = call(downloadServer.port(), kReadAttachment,
                                 account({Variant(std::int32_t{100001}), Variant(std::int16_t{'m'}),
                                          Variant(std::int16_t{0}), Variant(target.string())}));
    EXPECT_EQ(downloaded.hr, com::S_OK);
    EXPECT_EQ(downloaded.retval, kServerOk);
    EXPECT_EQ(readFile(target), contents);
    EXPECT_EQ(listing(dir.path()).size(), 2u); // nothing temporary left beside it
}

TEST_F(Attachments, UploadThatCannotStartMakesNoConnection)
{
    writeFile(dir.file("empty.txt"), "");
    std::filesystem::create_directory(dir.file("folder"));
    struct Case {
        const char* what;
        std::string path;
        std::int32_t retval;
    };
    const std::vector<Case> cases = {
        {"empty file", dir.file("empty.txt").string(), 0},
        {"missing file", dir.file("missing.txt").string(), kFileOpenFailed},
        {"a folder is no file", dir.file("folder").string(), kLocalFailure},
        {"name longer than its field is refused before the file is looked at, not cut",
         dir.file(std::string(256, 'n')).string(), kLocalFailure},
        {"path with a NUL would name another file", dir.file("empty.txt").string() + std::string(1, '\0') + "x",
         kLocalFailure},
    };
    const int port = ombrixtest::closedPort(); // a connection attempt would answer -3 instead
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = call(port, kAttachFile,
                                 account({Variant(std::int32_t{1}), Variant(std::int16_t{'m'}), Variant(c.path)}));
        EXPECT_EQ(result.hr, com::S_FALSE);
        EXPECT_EQ(result.retval, c.retval);
    }
}

TEST_F(Attachments, NameOfExactlyTheFieldLessItsTerminatorIsSent)
{
    const std::string name(255, 'k');
    writeFile(dir.file(name), "z");
    FakeServer server(Script().expect(kOpening).sendInt(kProjectLocked));
    call(server.port(), kAttachFile,
         account({Variant(std::int32_t{1}), Variant(std::int16_t{'m'}), Variant(dir.file(name).string())}));
    const Bytes request = slice(server.received(0), kAdapterAddress, kReportRecord);
    EXPECT_EQ(toHex(slice(request, 272, 256)), toHex(ombrixtest::record(256, {{0, ascii(name)}})));
}

TEST_F(Attachments, DownloadThatCannotBeWrittenReportsTheLocalFileAndLeavesNothing)
{
    const auto occupied = dir.file("occupied"); // a folder stands where the file should go
    std::filesystem::create_directory(occupied);
    struct Case {
        const char* what;
        std::filesystem::path target;
    };
    for (const Case& c : {Case{"folder in the way", occupied}, Case{"missing folder", dir.file("nowhere/a.bin")}}) {
        SCOPED_TRACE(c.what);
        FakeServer server(
            Script().expect(kOpening).sendInt(0).sendInt(4).send(Bytes{1, 2, 3, 4}).sendInt(kServerOk));
        const auto result = call(server.port(), kReadAttachment,
                                 account({Variant(std::int32_t{5}), Variant(std::int16_t{'m'}), Variant(std::int16_t{1}),
                                          Variant(c.target.string())}));
        EXPECT_EQ(result.hr, com::S_FALSE);
        EXPECT_EQ(result.retval, kFileOpenFailed);
        EXPECT_EQ(listing(dir.path()), std::vector<std::filesystem::path>{"occupied"});
        EXPECT_TRUE(std::filesystem::is_empty(occupied));
    }
}

TEST_F(Attachments, DownloadOfLengthZeroLeavesAnEmptyFile)
{
    const auto target = dir.file("old.txt");
    writeFile(target, "stale content");
    FakeServer server(Script().expect(kOpening).sendInt(0).sendInt(0).sendInt(kServerOk));
    const auto result = call(server.port(), kReadAttachment,
                             account({Variant(std::int32_t{5}), Variant(std::int16_t{'m'}), Variant(std::int16_t{1}),
                                      Variant(target.string())}));
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, kServerOk);
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(std::filesystem::file_size(target), 0u);
}

TEST_F(Attachments, DownloadThatFailsLeavesTheLocalFileAlone)
{
    setLinkSetting("MaxBlockBytes", 1000);
    struct Case {
        const char* what;
        Script script;
        std::int32_t retval;
    };
    const std::vector<Case> cases = {
        {"negative length", Script().expect(kOpening).sendInt(0).sendInt(-2000), -2000},
        {"length above the cap", Script().expect(kOpening).sendInt(0).sendInt(1001), kOutOfMemory},
        {"server closes inside the data", Script().expect(kOpening).sendInt(0).sendInt(10).send(Bytes{1, 2}).close(),
         -4},
    };
    const auto target = dir.file("kept.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(target, "previous");
        FakeServer server(c.script);
        const auto result = call(server.port(), kReadAttachment,
                                 account({Variant(std::int32_t{5}), Variant(std::int16_t{'m'}), Variant(std::int16_t{1}),
                                          Variant(target.string())}));
        EXPECT_EQ(result.hr, com::S_FALSE);
        EXPECT_EQ(result.retval, c.retval);
        EXPECT_EQ(readFile(target), "previous");
    }
}

TEST_F(Attachments, ListTurnsTheEntriesIntegersToHostOrderAndPassesTheRest)
{
    // Two entries; the bytes the module does not interpret carry markers that must pass unchanged.
    const auto entries = [](Bytes (*encodeInt)(std::int32_t)) {
        Bytes block = ombrixtest::record(kEntry, {{0, ascii("m")}, {1, Bytes{0}}, {2, Bytes{0xAA, 0xBB}},
                                                  {4, encodeInt(11)}, {8, ascii("plan.gz")}, {264, encodeInt(2048)},
                                                  {268, encodeInt(-3)}, {272, ascii("l")}, {273, Bytes{1, 2, 3}}});
        const Bytes second = ombrixtest::record(kEntry, {{0, ascii("v")}, {1, Bytes{0xFF}}, {4, encodeInt(0x01020304)},
                                                         {8, ascii("dvk_url.url")}, {264, encodeInt(7)}});
        block.insert(block.end(), second.begin(), second.end());
        return block;
    };

    FakeServer server(Script().expect(kOpening).sendInt(0).sendInt(2).send(entries(netInt)).sendInt(kServerOk));
    Variant list(com::ByteArray{});
    const auto result = call(server.port(), kReadAttachmentList,
                             account({Variant(std::int32_t{100001}), Variant::byRef(&list)}));
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, 2);
    EXPECT_EQ(list.vt(), com::VT_ARRAY | com::VT_UI1);
    ASSERT_NE(list.bytes(), nullptr);
    EXPECT_EQ(toHex(*list.bytes()), toHex(entries(hostInt)));
}

TEST_F(Attachments, ListCountsShapeTheResult)
{
    setLinkSetting("MaxBlockBytes", 10 * kEntry);
    struct Case {
        const char* what;
        Script script;
        com::HRESULT hr;
        std::int32_t retval;
        bool emptyArray;
    };
    const std::vector<Case> cases = {
        {"no entries", Script().expect(kOpening).sendInt(0).sendInt(0).sendInt(kServerOk), com::S_OK, 0, true},
        {"negative count", Script().expect(kOpening).sendInt(0).sendInt(-1512), com::S_FALSE, -1512, false},
        {"count beyond the cap", Script().expect(kOpening).sendInt(0).sendInt(11), com::S_FALSE, kOutOfMemory, false},
        {"count whose bytes overflow 32 bits", Script().expect(kOpening).sendInt(0).sendInt(0x7FFFFFFF), com::S_FALSE,
         kOutOfMemory, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server(c.script);
        Variant list;
        const auto result = call(server.port(), kReadAttachmentList,
                                 account({Variant(std::int32_t{100001}), Variant::byRef(&list)}));
        EXPECT_EQ(result.hr, c.hr);
        EXPECT_EQ(result.retval, c.retval);
        EXPECT_EQ(list.bytes() != nullptr && list.bytes()->empty(), c.emptyArray);
    }
}

TEST_F(Attachments, DeleteReportsThroughItsPlainOutParameter)
{
    FakeServer server(Script().expect(kOpening).sendInt(0).sendInt(kServerOk));
    const auto result = callPlainOut(server.port(), kDeleteAttachment,
                                     account({Variant(std::int32_t{9}), Variant(std::int16_t{'m'}), Variant(std::int16_t{1})}));
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, kServerOk);
}

} // namespace
