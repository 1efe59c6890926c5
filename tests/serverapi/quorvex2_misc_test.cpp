// Misc data and files: the fetched file on disk, the fields of the data requests, and the stored
// text with its terminator.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvex2_fixture.h"
#include "serverapi/wire/result_codes.h"
#include "tests/support/fake_server.h"
#include "tests/support/temp_dir.h"

namespace quorvex2test {
namespace {

using testsupport::FakeServer;
using testsupport::hex;
using testsupport::Script;
using testsupport::toHex;

// Runs the misc data calls against a scripted server and checks both ends: the bytes the server
// received and what is left on the local disk. A Script fixes the order of the exchange and must
// be complete before a FakeServer is built from it; the call then goes to that server's port and
// comes back as an Outcome with a return value and an HRESULT. The file tests share one temporary
// folder per test through the fixture. Received bytes are picked out by their offset in the
// request.
constexpr com::DISPID kSetMiscData = 24;
constexpr com::DISPID kGetMiscData = 25;
constexpr com::DISPID kGetMiscFileLocal = 28;

// A request is a 6-byte adapter address followed by a 568-byte report record, so a record offset n
// is found at 6 + n in the received bytes.
constexpr std::size_t kReportRequest = 6 + 568;

std::string contentsOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads to the end of the file, NUL bytes included. A file that can't be opened also gives an
    // empty string, so the result doesn't tell missing from empty.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Quorvex2Misc : public Quorvex2Test {
protected:
    Outcome fetchInto(const FakeServer& server, const std::filesystem::path& path)
    {
        return call(server.port(), kGetMiscFileLocal,
            withAccount({ com::Variant("n"), com::Variant("e"), com::Variant(path.string()) }));
    }

    // Only the file itself is left in the folder: no temporary file stays behind.
    std::vector<std::string> namesInFolder() const
    {
        // The directory iterator has no fixed order; the comparison below holds because a single
        // name is expected.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    testsupport::TempDir m_dir;
};

struct FetchCase {
    const char* what;
    Bytes reply; // after the acknowledgement
    std::int32_t retval;
    com::HRESULT hr;
    std::string fileAfter; // the local file's contents afterwards
    bool closes = false; // the server goes away after the reply
};

TEST_F(Quorvex2Misc, FetchedFileReplacesTheLocalOneOnlyWhenBytesArrive)
{
    // As a big-endian 32-bit integer this is -406, the final result the cases expect back as
    // kServerOk.
    const Bytes ok = hex("FF FF FE 6A");
    // Longer than the 10 bytes fetched, so writing over the file without truncating it would leave
    // 90 old bytes and fail the first case.
    const std::string old(100, 'o');
    const std::vector<FetchCase> cases = {
        { "10 bytes over 100", concat({ hex("00 00 00 0A"), text("0123456789"), ok }), ombrix::kServerOk, com::S_OK,
            "0123456789" },
        { "nothing to fetch", concat({ hex("00 00 00 00"), ok }), ombrix::kServerOk, com::S_OK, old },
        // The server's refusal is its own code, not an empty success.
        { "refused", hex("FF FF FA 17"), -1513, com::S_FALSE, old },
        { "cut short", hex("00 00 00 0A 30 31"), ombrix::kReceiveFailed, com::S_FALSE, old, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = m_dir.file("colours.cfg");
        // The stream is a temporary, so the file is closed at the end of this statement, before
        // the call touches it. Rewriting it here also undoes what the previous case left.
        std::ofstream(path, std::ios::binary) << old;
        Script script = Script().expect(kReportRequest).sendInt(0).send(c.reply);
        // The cut-short reply announces 10 bytes and delivers 2. Closing ends the wait for the
        // other 8, which turns the call into a receive failure.
        if (c.closes)
            script.close();
        FakeServer server(script);
        const Outcome outcome = fetchInto(server, path);
        EXPECT_EQ(outcome.retval, c.retval);
        EXPECT_EQ(outcome.hr, c.hr);
        EXPECT_EQ(contentsOf(path), c.fileAfter);
        EXPECT_EQ(namesInFolder(), std::vector<std::string>{ "colours.cfg" });
    }
}

TEST_F(Quorvex2Misc, FetchedFileThatCannotBeWrittenIsReported)
{
    // The parent folder is not created, so the file can't be opened although the server delivers 3
    // bytes and a good final result. The local error is what the caller must see.
    const auto path = m_dir.file("no-such-folder") / "colours.cfg";
    FakeServer server(
        Script().expect(kReportRequest).sendInt(0).sendInt(3).send(text("abc")).sendInt(ombrix::kServerOk));
    const Outcome outcome = fetchInto(server, path);
    EXPECT_EQ(outcome.retval, ombrix::kFileOpenFailed);
    EXPECT_EQ(outcome.hr, com::S_FALSE);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(Quorvex2Misc, FetchRequestCarriesTheLocalPathTerminated)
{
    const auto path = m_dir.file("colours.cfg");
    FakeServer server(Script().expect(kReportRequest).sendInt(0).sendInt(0).sendInt(ombrix::kServerOk));
    fetchInto(server, path);
    const Bytes received = server.received(0);
    ASSERT_EQ(received.size(), kReportRequest);
    const std::string sent = path.string();
    // The path sits at record offset 272, and the one byte compared beyond its length must be
    // zero.
    EXPECT_EQ(toHex(std::span(received).subspan(6 + 272, sent.size() + 1)), toHex(concat({ text(sent), Bytes(1) })));
    EXPECT_EQ(toHex(std::span(received).subspan(6 + 39, 15)), toHex(Bytes(15))); // no name
}

TEST_F(Quorvex2Misc, DataNameIsCutToFifteenAndAFullExtensionHasNoTerminator)
{
    // Fills the 256 bytes from offset 272 to 527 completely, which leaves no room for a
    // terminator.
    const std::string extension(256, 'x');
    FakeServer server(Script().expect(kReportRequest).sendInt(0).sendInt(0).sendInt(ombrix::kServerOk));
    com::BSTR stored = "keep";
    call(server.port(), kGetMiscData,
        withAccount({ com::Variant("ABCDEFGHIJKLMNOP"), com::Variant(extension), com::Variant::byRef(&stored) }));
    const Bytes received = server.received(0);
    ASSERT_EQ(received.size(), kReportRequest);
    // Sixteen letters were passed, A to P; the P is dropped and the 15 bytes hold no terminator.
    EXPECT_EQ(toHex(std::span(received).subspan(6 + 39, 15)), toHex(text("ABCDEFGHIJKLMNO")));
    EXPECT_EQ(toHex(std::span(received).subspan(6 + 272, 256)), toHex(text(extension)));
    // The first byte after the extension, 272 + 256 = 528, must still be zero, so the long text
    // has not run into what follows.
    EXPECT_EQ(received[6 + 528], 0);
}

TEST_F(Quorvex2Misc, EmptyStoredTextGoesAsItsTerminatorAlone)
{
    FakeServer server(Script().expect(kReportRequest).sendInt(0).expect(1).sendInt(ombrix::kServerOk));
    const Outcome outcome
        = call(server.port(), kSetMiscData, withAccount({ com::Variant("n"), com::Variant("e"), com::Variant("") }));
    EXPECT_EQ(outcome.retval, ombrix::kServerOk);
    const Bytes received = server.received(0);
    ASSERT_EQ(received.size(), kReportRequest + 1);
    // The length at record offset 20 counts the terminator: 0 characters + 1 = 1, matching the
    // single byte uploaded.
    EXPECT_EQ(toHex(std::span(received).subspan(6 + 20, 4)), "00 00 00 01");
    EXPECT_EQ(received.back(), 0);
}

} // namespace
} // namespace quorvex2test
