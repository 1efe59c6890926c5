/*
 * Checks the task import and the mail request byte for byte against a scripted fake server. Both
 * begin with an opening request and go on after a zero answer. The import then sends the record
 * count once, followed by each record with its text lengths and texts, and reads an answer after
 * each record; a positive one is the record's number and is written into the caller's array. The
 * mail call announces its text's length in the opening and sends the text afterwards. Refusals,
 * lost connections and bad sizes are checked for what the caller gets back as well as for what was
 * sent.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "member_fixture.h"
#include "tests/support/fake_server.h"

namespace {

using namespace membertest;
using com::Variant;
using testsupport::FakeServer;
using testsupport::Script;
using testsupport::toHex;

constexpr com::DISPID kImportXL = 67;
constexpr com::DISPID kSendMailRequest = 69;

constexpr std::size_t kTask = 308;
// Three 32-bit lengths, one for each text argument of the import, sent even when all three are
// zero.
constexpr std::size_t kHeader = 12;
// What the client sends before it waits for the server's first answer.
constexpr std::size_t kOpening = kAdapterBytes + kReportRequestSize;
constexpr std::int32_t kLocalFailure = -999999;

using IntEncoder = Bytes (*)(std::int32_t);

// A task record with every field set. As the caller hands it over (host order) it also carries an
// attachment flag, leftovers after the texts' NULs and bytes in the reserved gaps; as the import
// sends it (network order) none of those.
Bytes taskRecord(std::int32_t number, const std::string& name, IntEncoder encodeInt, bool callersExtras)
{
    // "12" becomes 31 32 00 7A 7A in the caller's form, while the sent form must hold zeroes after
    // the 12. The NUL is built with a count because a "\0" literal would convert to an empty
    // string.
    const auto textWithLeftovers
        = [&](const std::string& s) { return callersExtras ? text(s + std::string(1, '\0') + "zz") : text(s); };
    // Texts are the same bytes in both forms and integers go through encodeInt, so the two forms
    // differ just in byte order and in the caller's extras.
    std::vector<Piece> patches = {
        { 0, encodeInt(number) },
        { 4, textWithLeftovers("12") },
        { 19, text("jdoe") },
        { 36, encodeInt(1700000000) },
        { 40, encodeInt(1700000001) },
        { 44, text("owner") },
        { 60, encodeInt(1700000002) },
        { 64, textWithLeftovers("rev") },
        { 80, encodeInt(1700000003) },
        { 84, text("12.500") },
        { 104, text("01c2n5") },
        { 110, text(name) },
        { 200, text("Design") },
        { 215, text("summary") },
        { 228, encodeInt(11) },
        { 232, encodeInt(12) },
        { 236, encodeInt(13) },
        { 240, encodeInt(14) },
        { 244, encodeInt(15) },
        { 248, text("D1.5") },
        { 268, text("D5") },
        { 288, encodeInt(1700100000) },
        { 292, encodeInt(1700200000) },
        { 296, encodeInt(1700300000) },
        { 300, encodeInt(1700400000) },
    };
    if (callersExtras) {
        // These bytes fill the record up to the next integer at 36, 60, 80 and 228, and up to its
        // end at 308. 0xEE makes them visible in the comparison if the import passed them on.
        for (std::size_t gap : { 34u, 35u, 59u, 79u, 225u, 226u, 227u, 305u, 306u, 307u })
            patches.push_back({ gap, Bytes{ 0xEE } });
        patches.push_back({ 304, text("y") });
    }
    return record(kTask, patches);
}

Bytes callerTasks(const std::vector<std::int32_t>& numbers)
{
    Bytes all;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // Names are numbered by position, from "Task 1", so a record that is skipped, repeated or
        // sent out of order shows even when the task numbers are equal.
        const Bytes r = taskRecord(numbers[i], "Task " + std::to_string(i + 1), host32, true);
        all.insert(all.end(), r.begin(), r.end());
    }
    return all;
}

Bytes concat(std::vector<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

using ImportAndMail = MemberTest;

TEST_F(ImportAndMail, ImportSendsRecordByRecordAndStopsWhenTheServerSaysSo)
{
    // Three records; the server numbers the first and stops at the second.
    const Bytes sent = concat({ be32(3), taskRecord(0, "Task 1", be32, false), Bytes(kHeader, 0),
        taskRecord(0, "Task 2", be32, false), Bytes(kHeader, 0) });
    // The first 0 admits the import, and 100007 is the first record's number. The 0 after the
    // second record stops the import, so the third is not sent and the server's final result
    // follows at once. The count's 4 bytes come before the first record only.
    FakeServer server(Script()
                          .expect(kOpening)
                          .sendInt(0)
                          .expect(4 + kTask + kHeader)
                          .sendInt(100007)
                          .expect(kTask + kHeader)
                          .sendInt(0)
                          .sendInt(kServerOk)
                          .expect(1)); // would catch anything more

    Variant records(callerTasks({ 0, 0, 0 }));
    const auto result = call(server.port(), kImportXL,
        withAccount({ Variant(std::int32_t{ 3 }), Variant(""), Variant(""), Variant(""), Variant::byRef(&records) }));
    const Bytes received = server.received(0);
    EXPECT_EQ(toHex(slice(received, kAdapterBytes, kReportRequestSize)), toHex(reportRequest(3029)));
    // One byte more than expected is asked for, so that a surplus byte makes the two differ.
    EXPECT_EQ(toHex(slice(received, kOpening, sent.size() + 1)), toHex(sent));
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, kServerOk);

    // The caller's records come back as given, the first with its new number.
    Bytes expected = callerTasks({ 0, 0, 0 });
    // Just the first four bytes change, in host order. The leftovers and gap bytes must survive,
    // which shows that the network form was not copied back over the caller's records.
    const Bytes number = host32(100007);
    std::copy(number.begin(), number.end(), expected.begin());
    ASSERT_NE(records.bytes(), nullptr);
    EXPECT_EQ(toHex(*records.bytes()), toHex(expected));
}

TEST_F(ImportAndMail, ImportSendsTheThreeTextsWithoutTerminatorsAfterEveryRecord)
{
    // The lengths are 6, 0 and 7: the middle text is empty, and the accented letter counts as one
    // byte, since it travels as E9 and not as the caller's UTF-8 pair C3 A9.
    const Bytes texts
        = concat({ testsupport::hex("00 00 00 06 00 00 00 00 00 00 00 07"), text("Report"), text("Verif \xE9") });
    const Bytes sent = concat(
        { be32(2), taskRecord(41, "Task 1", be32, false), texts, taskRecord(42, "Task 2", be32, false), texts });
    // Both records get a number, so the final result comes right after the last one, with no 0 to
    // announce it.
    FakeServer server(Script()
                          .expect(kOpening)
                          .sendInt(0)
                          .expect(4 + kTask + texts.size())
                          .sendInt(501)
                          .expect(kTask + texts.size())
                          .sendInt(502)
                          .sendInt(kServerOk)
                          .expect(1));
    Variant records(callerTasks({ 41, 42 }));
    const auto result = call(server.port(), kImportXL,
        withAccount({ Variant(std::int32_t{ 2 }), Variant("Report"), Variant(""), Variant("Verif \xC3\xA9"),
            Variant::byRef(&records) }));
    EXPECT_EQ(toHex(slice(server.received(0), kOpening, sent.size() + 1)), toHex(sent));
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, kServerOk);
    ASSERT_NE(records.bytes(), nullptr);
    EXPECT_EQ(toHex(slice(*records.bytes(), 0, 4)), toHex(host32(501)));
    // The second record starts 308 bytes in, and its number is its first field.
    EXPECT_EQ(toHex(slice(*records.bytes(), kTask, 4)), toHex(host32(502)));
}

TEST_F(ImportAndMail, ImportEndedEarlyHandsBackTheNumbersAlreadyGiven)
{
    struct Case {
        const char* what;
        Script script;
        std::int32_t retval;
    };
    // A negative answer to a record is itself the result, with no final result after it. A
    // connection closed at the same point gives -4. Both come after the first record got its
    // number.
    const std::vector<Case> cases = {
        { "negative answer for the second record",
            Script()
                .expect(kOpening)
                .sendInt(0)
                .expect(4 + kTask + kHeader)
                .sendInt(100007)
                .expect(kTask + kHeader)
                .sendInt(kProjectLocked),
            kProjectLocked },
        { "connection lost before the second answer",
            Script()
                .expect(kOpening)
                .sendInt(0)
                .expect(4 + kTask + kHeader)
                .sendInt(100007)
                .expect(kTask + kHeader)
                .close(),
            -4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own server and array, because the call writes the first number into
        // the array.
        FakeServer server(c.script);
        Variant records(callerTasks({ 0, 0, 0 }));
        const auto result = call(server.port(), kImportXL,
            withAccount(
                { Variant(std::int32_t{ 3 }), Variant(""), Variant(""), Variant(""), Variant::byRef(&records) }));
        EXPECT_EQ(result.hr, com::S_FALSE);
        EXPECT_EQ(result.retval, c.retval);
        // The first record exists on the server: the caller learns its number and must not send it again.
        Bytes expected = callerTasks({ 0, 0, 0 });
        const Bytes number = host32(100007);
        std::copy(number.begin(), number.end(), expected.begin());
        ASSERT_NE(records.bytes(), nullptr);
        EXPECT_EQ(toHex(*records.bytes()), toHex(expected));
    }
}

TEST_F(ImportAndMail, ImportRefusesSizesTheArrayDoesNotBackWithoutConnecting)
{
    struct Case {
        const char* what;
        std::int32_t size;
        Variant records;
    };
    // Each array here holds one record at most. In the overflow case 0x7FFFFFFF * 308 wraps to
    // -308 in 32 bits, which a signed comparison with the array's 308 bytes would let through.
    const std::vector<Case> cases = {
        { "no records", 0, Variant(callerTasks({ 1 })) },
        { "negative size", -1, Variant(callerTasks({ 1 })) },
        { "more records than the array holds", 2, Variant(callerTasks({ 1 })) },
        { "a size whose bytes overflow 32 bits", 0x7FFFFFFF, Variant(callerTasks({ 1 })) },
        { "no array", 1, Variant() },
    };
    const int port = closedPort(); // a connection attempt would answer -3 instead
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The call gets a copy it may write to; the const original is what the array must still
        // equal afterwards.
        Variant records = c.records;
        const auto result = call(port, kImportXL,
            withAccount({ Variant(c.size), Variant(""), Variant(""), Variant(""), Variant::byRef(&records) }));
        EXPECT_EQ(result.hr, com::S_FALSE);
        EXPECT_EQ(result.retval, kLocalFailure);
        EXPECT_EQ(records.vt(), c.records.vt());
        // The case without an array has no bytes to compare, so the type check above has to do for
        // it.
        if (c.records.bytes())
            EXPECT_EQ(*records.bytes(), *c.records.bytes());
    }
}

TEST_F(ImportAndMail, MailTextArrivesUnchanged)
{
    struct Case {
        const char* what;
        std::string text; // UTF-8, as the caller passes it
        Bytes wire; // Windows-1252
    };
    // The dash shrinks from E2 80 94 to 97 and the accented letter from C3 A9 to E9, so the wire
    // text is three bytes shorter than the caller's. Tabs and both kinds of line break must pass
    // through as they are.
    const std::vector<Case> cases = {
        { "recipients, subject and body",
            "to:alice@example.com;bob@example.com\nsubject:Weekly status \xE2\x80\x94 caf\xC3\xA9\nLine 1\r\n\r\nLine "
            "3\t*",
            text("to:alice@example.com;bob@example.com\nsubject:Weekly status \x97 caf\xE9\nLine 1\r\n\r\nLine 3\t*") },
        { "empty text", "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With the empty text the script expects 0 bytes, yet the opening and both answers still
        // take place.
        FakeServer server(Script().expect(kOpening).sendInt(0).expect(c.wire.size()).sendInt(kServerOk).expect(1));
        const auto result = call(server.port(), kSendMailRequest, withAccount({ Variant(c.text) }));
        const Bytes received = server.received(0);
        // The length at offset 268 counts the converted bytes, not those of the UTF-8 argument.
        EXPECT_EQ(toHex(slice(received, kAdapterBytes, kReportRequestSize)),
            toHex(reportRequest(3044, { { 268, be32(static_cast<std::int32_t>(c.wire.size())) } })));
        EXPECT_EQ(toHex(slice(received, kOpening, c.wire.size() + 1)), toHex(c.wire));
        EXPECT_EQ(result.hr, com::S_OK);
        EXPECT_EQ(result.retval, kServerOk);
    }
}

TEST_F(ImportAndMail, MailRefusedByTheServerSendsNoText)
{
    FakeServer server(Script().expect(kOpening).sendInt(kProjectLocked).expect(1));
    const auto result = call(server.port(), kSendMailRequest, withAccount({ Variant("to:x\nhello") }));
    // The size ends exactly at the opening, so no byte of the text followed the refusal.
    EXPECT_EQ(server.received(0).size(), kOpening);
    EXPECT_EQ(result.hr, com::S_FALSE);
    EXPECT_EQ(result.retval, kProjectLocked);
}

} // namespace
