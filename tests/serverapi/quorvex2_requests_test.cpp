// Every IQuorvex2 member, byte for byte: the request record, what follows the acknowledgement and
// what the member makes of a plain answer.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvex2_fixture.h"
#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/result_codes.h"
#include "tests/support/fake_server.h"
#include "tests/support/temp_dir.h"

namespace quorvex2test {
namespace {

using ombrix::ReportRecord;
using ombrix::UserRequestRecord;
using testsupport::FakeServer;
using testsupport::hex;
using testsupport::Script;
using testsupport::toHex;

// Drives the members through one table and compares the complete byte stream the server received
// with an expected one. Each row names a dispatch id, builds the arguments in a fresh Outs, and
// gives the request record, the upload and the server's reply. The loop turns the row into a
// script (request, acknowledgement 0, upload if there is one, reply), makes the call, and checks
// the return value, the HRESULT and the bytes. The helpers build the same data twice, in the
// machine's order for the caller and in network order for the wire, so byte-order conversion is
// tested field by field.
constexpr std::int32_t kOk = ombrix::kServerOk;

// Storage for the out-parameters of one call.
struct Outs {
    // Variants made by reference point into this object, so it must stay in place until the call
    // has returned.
    com::BSTR texts[2] = { "untouched", "untouched" };
    com::Variant bytes = com::Variant(com::ByteArray{});
    // Starts as empty text arrays, so the variants already hold the type the query is to fill.
    com::Variant lists[3]
        = { com::Variant(com::BstrArray{}), com::Variant(com::BstrArray{}), com::Variant(com::BstrArray{}) };
    std::int32_t number = 0;
    std::int16_t shorts[4] = {};
};

struct RequestRow {
    const char* member;
    com::DISPID id;
    // Run by the loop with that row's own Outs. It may store input there first, as the rows with
    // byte arrays do, and then refer to it.
    std::function<std::vector<com::Variant>(Outs&)> args;
    Bytes request; // after the adapter address
    // Left empty for members that send nothing more; the loop then doesn't wait for an upload.
    Bytes upload; // what the member sends after the acknowledgement
    Bytes reply; // the server's answer after the upload, final result included
    // The defaults describe a good final result, so a row states these two just where its outcome
    // differs.
    std::int32_t retval = kOk;
    com::HRESULT hr = com::S_OK;
};

// Works on its own copy of the block and returns it, so calls can be chained. There is no bounds
// check: offset plus the number of bytes must not exceed the block's size.
Bytes at(Bytes block, std::size_t offset, const Bytes& bytes)
{
    std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(offset));
    return block;
}

// Writes the values one after another, 4 bytes apart, in the machine's order. The block must have
// room for them from the offset on.
Bytes hostInts(Bytes block, std::size_t offset, std::initializer_list<std::int32_t> values)
{
    for (const std::int32_t v : values) {
        ombrix::storeHost32(block.data() + offset, v);
        offset += 4;
    }
    return block;
}

// Takes a record that report() or userRequest() has already filled, changes it and encodes it, so
// a row lists just the fields in which its request differs.
template <class R, class F> Bytes request(R r, F fill)
{
    fill(r);
    return ombrix::wire::encode(r);
}

Bytes encoded(const ReportRecord& r)
{
    return ombrix::wire::encode(r);
}
Bytes encoded(const UserRequestRecord& r)
{
    return ombrix::wire::encode(r);
}

// The variant refers to the caller's text, so a temporary must not be passed here.
com::Variant ref(com::BSTR& text)
{
    return com::Variant::byRef(&text);
}
com::Variant ref(com::Variant& v)
{
    return com::Variant::byRef(&v);
}

class Quorvex2Requests : public Quorvex2Test {
protected:
    std::filesystem::path file(const char* name, const std::string& contents)
    {
        const auto path = m_dir.file(name);
        // The temporary stream closes at the end of the statement, so the contents are on disk
        // before a member reads them. Binary mode keeps "\n" a single byte, on which the expected
        // lengths rely.
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    testsupport::TempDir m_dir;
};

// One caller task record in the machine's order: number 100011, creation time 0x01020304 at 36,
// planned start 1 000 000 000 at 296, and a name.
Bytes callerTask()
{
    // Bytes not set below stay zero. The time 0x01020304 has four different bytes, so swapping it
    // would be noticed.
    Bytes task = hostInts(Bytes(308), 0, { 100011 });
    task = hostInts(task, 36, { 0x01020304 });
    task = hostInts(task, 296, { 1000000000 });
    return at(task, 110, text("Design"));
}

// Two predecessor records in the machine's order; the eighth integer of each is 77 and 78.
Bytes callerLinks()
{
    // A record is eight integers, 32 bytes, so the second starts at offset 32.
    Bytes links = hostInts(Bytes(64), 0, { 100012, 100011, 0, 0, 0, 0, 0, 77 });
    return hostInts(links, 32, { 100013, 100011, 100012, 0, 0, 0, 0, 78 });
}

// The leave block of the arguments below: numbers in the client's order, texts NUL-padded.
Bytes leaveBlock()
{
    // Bytes left at zero serve as padding and as the value 0.0 for the two numbers at 224 and 232,
    // which the arguments pass as zero.
    Bytes block(264);
    block = at(block, 0, text("E042"));
    block = at(block, 15, text("Ann Example"));
    // The argument is a 16-bit value, but one byte is expected here, so the 0x01 above it is lost.
    block = at(block, 65, hex("46")); // low byte of 0x0146
    block = at(block, 68, hex("00 CA 9A 3B")); // 1 000 000 000, little-endian
    block = at(block, 72, text("42"));
    block = at(block, 87, text("R&D"));
    block = at(block, 102, text("Engineer"));
    block = at(block, 192, text("boss"));
    // Doubles go out as 8 bytes with the lowest first: 1.5 is 0x3FF8000000000000 and so ends in F8
    // 3F.
    block = at(block, 208, hex("00 00 00 00 00 00 F8 3F")); // 1.5
    block = at(block, 216, hex("00 00 00 00 00 00 00 40")); // 2.0
    block = at(block, 240, hex("00 00 00 00 00 00 D0 3F")); // 0.25
    return at(block, 248, text("ok"));
}

std::vector<com::Variant> leaveArgs()
{
    // Same values and order as the block above, so a change to one must be made in the other. The
    // leave rows use both.
    return withAccount({ com::Variant("E042"), com::Variant("Ann Example"), com::Variant(std::int16_t{ 0x0146 }),
        com::Variant(std::int32_t{ 1000000000 }), com::Variant("42"), com::Variant("R&D"), com::Variant("Engineer"),
        com::Variant("boss"), com::Variant(1.5), com::Variant(2.0), com::Variant(0.0), com::Variant(0.0),
        com::Variant(0.25), com::Variant("ok") });
}

// One information record in the machine's order: integers 1 and 2, then 600 bytes of 0xAB.
Bytes callerInfo()
{
    // The 0xAB filling shows whether the 600 bytes after the two integers pass through unchanged.
    Bytes info(608, 0xAB);
    return hostInts(info, 0, { 1, 2 });
}

// The flag changes the order of the leading integer 7 and nothing else. The caller's form is used
// as input, and the wire form both as the expected upload and as the server's reply.
Bytes odbcBlock(bool wireOrder)
{
    Bytes block(104);
    block = wireOrder ? at(block, 0, hex("00 00 00 07")) : hostInts(block, 0, { 7 });
    block = at(block, 4, text("Plans"));
    block = at(block, 37, text("reader"));
    block = at(block, 70, text("pw"));
    return at(block, 103, text("Y"));
}

TEST_F(Quorvex2Requests, EveryMemberSendsItsRequestAndDataByteForByte)
{
    // These two files are read and uploaded by the file and import rows. Their sizes, 6 and 4
    // bytes, appear again in the expected requests.
    const auto misc = file("notes.txt", "hello\n");
    const auto xml = file("plan.xml", "<x/>");
    // Just a path: the file is not created. The rows that use it receive a length of 0 and check
    // the request.
    const auto fetched = m_dir.file("fetched.bin");
    const auto S = [](const char* text) { return com::Variant(text); };
    const auto I = [](std::int32_t v) { return com::Variant(v); };
    const auto H = [](std::int16_t v) { return com::Variant(v); };
    // The final result -406 in network order, which the rows expect back as kServerOk.
    const Bytes ok = hex("FF FF FE 6A");
    // An all-zero bound, which must lead to all-zero bounds on the wire.
    const Bytes bound(568);

    const std::vector<RequestRow> rows = {
        { "SetSignature", 1, [&](Outs&) { return withAccount({ S("Regards") }); },
            request(report(3045),
                [](auto& r) {
                    r.type = '2';
                    // The length of "Regards" without a terminator. The upload carries no length
                    // of its own, so the request has to announce it.
                    r.number = 7;
                }),
            text("Regards"), ok },
        { "SetURL", 2, [&](Outs&) { return withAccount({ S("http://x") }); },
            request(report(3045),
                [](auto& r) {
                    r.type = '1';
                    r.number = 8;
                }),
            text("http://x"), ok },
        { "GetSignature", 3, [&](Outs& o) { return withAccount({ ref(o.texts[0]) }); },
            request(report(3046), [](auto& r) { r.type = '2'; }), {}, concat({ hex("00 00 00 02"), text("Hi"), ok }) },
        { "GetURL", 4, [&](Outs& o) { return withAccount({ ref(o.texts[0]) }); },
            request(report(3046), [](auto& r) { r.type = '1'; }), {}, concat({ hex("00 00 00 02"), text("Hi"), ok }) },
        { "ListUserProjects", 7,
            [&](Outs& o) {
                // The reply announces 0 bytes of list, and the row expects 0 as the return value
                // even though the final result is good.
                return withAccount({ S("asmith"), ref(o.bytes) });
            },
            request(userRequest(2011), [](auto& r) { r.userArg = "asmith"; }), {}, concat({ hex("00 00 00 00"), ok }),
            0 },
        { "LockUserUpdate", 8, [&](Outs&) { return withAccount(); }, encoded(userRequest(2035)), {}, ok },
        { "GetLockStatus", 9,
            [&](Outs& o) {
                // The answer is a single 0 with no texts after it, and the member is expected to
                // turn that into -1512 with S_OK.
                return withAccount({ ref(o.texts[0]), ref(o.texts[1]), com::Variant::byRef(&o.number) });
            },
            encoded(userRequest(2037)), {}, hex("00 00 00 00"), -1512 },
        { "UnlockUserUpdate", 10, [&](Outs&) { return withAccount(); }, encoded(userRequest(2036)), {}, ok },
        { "ModifyRecords", 11,
            [&](Outs& o) {
                // The array is placed in the Outs before it is referred to. The member must send a
                // converted copy: the integers at 0 and 296 change order, the rest does not.
                o.bytes = com::Variant(callerTask());
                return withAccount({ I(1), ref(o.bytes) });
            },
            request(report(3047), [](auto& r) { r.number = 1; }),
            // Record number and planned start in network order; the time at 36 as the caller wrote it.
            at(at(callerTask(), 0, hex("00 01 86 AB")), 296, hex("3B 9A CA 00")), ok },
        { "SetPredecessorList", 12,
            [&](Outs& o) {
                // The upload starts with the count 2. In each link the first seven integers are
                // turned to network order, while the eighth, 77 or 78, keeps the machine's order.
                // The row expects S_FALSE together with a good return value.
                o.bytes = com::Variant(callerLinks());
                return withAccount({ I(2), ref(o.bytes) });
            },
            encoded(report(3048)),
            concat({ hex("00 00 00 02"),
                hex("00 01 86 AC 00 01 86 AB 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"),
                hostInts(Bytes(4), 0, { 77 }),
                hex("00 01 86 AD 00 01 86 AB 00 01 86 AC 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"),
                hostInts(Bytes(4), 0, { 78 }) }),
            ok, kOk, com::S_FALSE },
        { "LastLogged", 13, [&](Outs& o) { return withAccount({ ref(o.texts[0]) }); },
            request(report(3049), [](auto& r) { r.type = '1'; }), {}, concat({ hex("00 00 00 02"), text("Hi"), ok }) },
        { "GenerateNewPassword", 14,
            [&](Outs&) {
                // Built by hand because this member takes no password, which withAccount() would
                // add.
                return std::vector<com::Variant>{ S(kProject), S(kUser) };
            },
            request(userRequest(2038),
                [](auto& r) {
                    r.userArg = kUser;
                    // userRequest() fills in the account's password; clearing it matches a caller
                    // who has none to give.
                    r.password.clear();
                }),
            {}, ok },
        { "SetMapInfo", 15, [&](Outs&) { return withAccount({ S("map") }); },
            request(report(3052), [](auto& r) { r.number = 3; }), text("map"), ok },
        { "GetMapInfo", 16, [&](Outs& o) { return withAccount({ ref(o.texts[0]) }); }, encoded(report(3051)), {},
            concat({ hex("00 00 00 02"), text("Hi"), ok }) },
        { "SetMailTemplate", 17,
            [&](Outs&) {
                return withAccount({ S("Dear %s"), S("Weekly") });
            },
            request(report(3054),
                [](auto& r) {
                    // The template name is reduced to its first letter, "Weekly" to 'W'. The
                    // number 7 is the length of "Dear %s", which is sent as it stands with the %s
                    // unexpanded.
                    r.criticality = 'W';
                    r.number = 7;
                }),
            text("Dear %s"), ok },
        { "GetMailTemplate", 18,
            [&](Outs& o) {
                return withAccount({ S("Weekly"), ref(o.texts[0]) });
            },
            request(report(3053), [](auto& r) { r.criticality = 'W'; }), {},
            concat({ hex("00 00 00 02"), text("Hi"), ok }) },
        { "SetSecurityInfo", 19,
            [&](Outs&) {
                // The flags are 16-bit values. The 1 among them is neither 'y' nor 'n' and is
                // expected to go out as 'n'.
                return withAccount({ H('y'), I(3), H(1), H('n'), H('y'), S("10.0.0.1"), S("note") });
            },
            request(report(3055),
                [](auto& r) {
                    r.criticality = 'y';
                    r.priority = 'n';
                    r.status = 'n';
                    r.type = 'y';
                    // The plain number travels in the request, and so does the note as the
                    // description; the remaining text is uploaded with its length, 8, lowest byte
                    // first, unlike the network-order counts elsewhere.
                    r.number = 3;
                    r.description = "note";
                }),
            concat({ hex("08 00 00 00"), text("10.0.0.1") }), ok },
        { "GetSecurityInfo", 20,
            [&](Outs& o) {
                // The reply is a 44-byte block of zeros and then a final result of 0, which is
                // passed on as the return value.
                return withAccount({ com::Variant::byRef(&o.shorts[0]), com::Variant::byRef(&o.number),
                    com::Variant::byRef(&o.shorts[1]), com::Variant::byRef(&o.shorts[2]),
                    com::Variant::byRef(&o.shorts[3]), ref(o.texts[0]), ref(o.texts[1]) });
            },
            encoded(report(3056)), {}, concat({ Bytes(44), hex("00 00 00 00") }), 0 },
        { "AddLeaveDetails", 21, [&](Outs&) { return leaveArgs(); }, encoded(report(3058)), leaveBlock(), ok },
        { "ModifyLeaveDetails", 22, [&](Outs&) { return leaveArgs(); },
            request(report(3060), [](auto& r) { r.submitter = "E042"; }), leaveBlock(), ok },
        { "GetLeaveDetails", 23,
            [&](Outs& o) {
                // The block that the two preceding rows upload serves as the server's reply here,
                // followed by the final result.
                return withAccount({ S("E042"), ref(o.bytes) });
            },
            request(report(3059), [](auto& r) { r.submitter = "E042"; }), {}, concat({ leaveBlock(), ok }) },
        { "SetMiscData", 24,
            [&](Outs&) {
                return withAccount({ S("colours"), S("cfg"), S("abc") });
            },
            request(report(3061),
                [](auto& r) {
                    r.submitter = "colours";
                    r.fileName = "cfg";
                    r.number = 1;
                    // "abc" plus its terminator makes 4, the same 4 bytes that are uploaded.
                    r.recordNumber = 4;
                }),
            hex("61 62 63 00"), ok },
        { "GetMiscData", 25,
            [&](Outs& o) {
                return withAccount({ S("colours"), S("cfg"), ref(o.texts[0]) });
            },
            request(report(3062),
                [](auto& r) {
                    r.submitter = "colours";
                    r.fileName = "cfg";
                    r.number = 1;
                }),
            {}, concat({ hex("00 00 00 02"), text("Hi"), ok }) },
        { "SetMiscDataGlobal", 26,
            [&](Outs&) {
                return withAccount({ S("colours"), S("cfg"), S("abc") });
            },
            request(report(3061),
                [](auto& r) {
                    r.submitter = "colours";
                    r.fileName = "cfg";
                    // 2 selects the global data and 1 the local; apart from this the request
                    // equals the local one, and the same holds for the other misc pairs.
                    r.number = 2;
                    r.recordNumber = 4;
                }),
            hex("61 62 63 00"), ok },
        { "GetMiscDataGlobal", 27,
            [&](Outs& o) {
                return withAccount({ S("colours"), S("cfg"), ref(o.texts[0]) });
            },
            request(report(3062),
                [](auto& r) {
                    r.submitter = "colours";
                    r.fileName = "cfg";
                    r.number = 2;
                }),
            {}, concat({ hex("00 00 00 02"), text("Hi"), ok }) },
        { "GetMiscFileLocal", 28,
            [&](Outs&) {
                return withAccount({ S("colours"), S("cfg"), S(fetched.c_str()) });
            },
            request(report(3062),
                [&](auto& r) {
                    // The local path takes the place of the extension, and the name is not sent at
                    // all, so neither "colours" nor "cfg" appears in the request.
                    r.fileName = fetched.string();
                    r.number = 1;
                }),
            {}, concat({ hex("00 00 00 00"), ok }) },
        { "SetMiscFileLocal", 29,
            [&](Outs&) {
                return withAccount({ S("colours"), S("cfg"), S(misc.c_str()) });
            },
            request(report(3061),
                [](auto& r) {
                    r.number = 1;
                    // The 6 bytes of "hello\n". Unlike stored text, a file is sent without an
                    // added terminator, and its request carries no name, extension or path.
                    r.recordNumber = 6;
                }),
            text("hello\n"), ok },
        { "GetMiscFileGlobal", 30,
            [&](Outs&) {
                return withAccount({ S("colours"), S("cfg"), S(fetched.c_str()) });
            },
            request(report(3062),
                [&](auto& r) {
                    r.fileName = fetched.string();
                    r.number = 2;
                }),
            {}, concat({ hex("00 00 00 00"), ok }) },
        { "SetMiscFileGlobal", 31,
            [&](Outs&) {
                return withAccount({ S("colours"), S("cfg"), S(misc.c_str()) });
            },
            request(report(3061),
                [](auto& r) {
                    r.number = 2;
                    r.recordNumber = 6;
                }),
            text("hello\n"), ok },
        { "ReadODBCConfSettings", 32, [&](Outs& o) { return withAccount({ ref(o.bytes) }); },
            request(userRequest(2043), [](auto& r) { r.userArg = kUser; }), {}, concat({ odbcBlock(true), ok }) },
        { "WriteODBCConfSettings", 33, [&](Outs&) { return withAccount({ com::Variant(odbcBlock(false)) }); },
            request(userRequest(2044), [](auto& r) { r.userArg = kUser; }), odbcBlock(true), ok },
        { "ReadNextStatusValues", 34,
            [&](Outs& o) {
                return withAccount({ I(100011), S("3"), ref(o.texts[0]) });
            },
            request(report(3069),
                [](auto& r) {
                    r.recordNumber = 100011;
                    // The text "3" is sent as the number 3, not as the character '3' that other
                    // requests put in this field.
                    r.type = 3;
                }),
            {}, concat({ Bytes(20), ok }) },
        { "ImportXML", 35,
            [&](Outs&) {
                return withAccount({ S(xml.c_str()), I(1), I(2), I(3), I(1) });
            },
            request(userRequest(2042),
                [](auto& r) {
                    r.userArg = kUser;
                    // An option n sets bit n - 1 of its own hex digit: record option 2 gives
                    // 0x0020, report option 3 gives 0x0400, and the project and user options of 1
                    // give 0x0001 and 0x1000. Together that is 0x1421.
                    r.status = 0x1421;
                }),
            concat({ hex("00 00 00 04"), text("<x/>") }), ok },
        { "DeleteMiscDataLocal", 36,
            [&](Outs&) {
                // Deleting sends no data after the acknowledgement; the name, the extension and
                // the number in the request say what goes.
                return withAccount({ S("colours"), S("cfg") });
            },
            request(report(3063),
                [](auto& r) {
                    r.submitter = "colours";
                    r.fileName = "cfg";
                    r.number = 1;
                }),
            {}, ok },
        { "DeleteMiscDataGlobal", 37,
            [&](Outs&) {
                return withAccount({ S("colours"), S("cfg") });
            },
            request(report(3063),
                [](auto& r) {
                    r.submitter = "colours";
                    r.fileName = "cfg";
                    r.number = 2;
                }),
            {}, ok },
        { "SetInfoList", 38,
            [&](Outs& o) {
                // The first two integers are expected in network order and the 600 bytes of 0xAB
                // as they were.
                o.bytes = com::Variant(callerInfo());
                return withAccount({ I(1), ref(o.bytes) });
            },
            request(report(3065), [](auto& r) { r.number = 1; }), at(callerInfo(), 0, hex("00 00 00 01 00 00 00 02")),
            ok },
        { "GetInfoList", 39,
            [&](Outs& o) {
                // The three numbers go to number, secondTime and recordNumber in that order. As in
                // the project list, a length of 0 makes the return value 0.
                return withAccount({ I(1), I(2), I(100011), ref(o.bytes) });
            },
            request(report(3066),
                [](auto& r) {
                    r.number = 1;
                    r.secondTime = 2;
                    r.recordNumber = 100011;
                }),
            {}, concat({ hex("00 00 00 00"), ok }), 0 },
        { "RemoveInfoList", 40,
            [&](Outs&) {
                return withAccount({ I(1), I(2), I(100011) });
            },
            request(report(3067),
                [](auto& r) {
                    r.number = 1;
                    r.secondTime = 2;
                    r.recordNumber = 100011;
                }),
            {}, ok },
        { "ModifyInfoList", 41,
            [&](Outs& o) {
                // The array comes before the count here, the other way round from SetInfoList,
                // though request and upload are built alike.
                o.bytes = com::Variant(callerInfo());
                return withAccount({ ref(o.bytes), I(1) });
            },
            request(report(3068), [](auto& r) { r.number = 1; }), at(callerInfo(), 0, hex("00 00 00 01 00 00 00 02")),
            ok },
        { "QueryWithDetails", 42,
            [&](Outs& o) {
                // A record length of 0 means no texts are announced, so the final result follows
                // at once.
                return withAccount({ com::Variant(bound), com::Variant(bound), ref(o.bytes), ref(o.lists[0]),
                    ref(o.lists[1]), ref(o.lists[2]) });
            },
            encoded(report(3064)), Bytes(2 * 568), concat({ hex("00 00 00 00"), ok }) },
    };

    for (const RequestRow& row : rows) {
        SCOPED_TRACE(row.member);
        Script script;
        // The server waits for this many bytes before it acknowledges, the 6 being the adapter
        // address. A request that is too short would leave it waiting.
        script.expect(6 + row.request.size()).sendInt(0);
        if (!row.upload.empty())
            script.expect(row.upload.size());
        script.send(row.reply);
        FakeServer server(script);

        // Must outlive the call, since the arguments point into it, and is new for each row so
        // that nothing carries over.
        Outs outs;
        const Outcome outcome = call(server.port(), row.id, row.args(outs));
        EXPECT_EQ(outcome.retval, row.retval);
        EXPECT_EQ(outcome.hr, row.hr);
        // Compares the whole stream, address, request and upload together, so a missing, extra or
        // misplaced byte fails the row. Hex text makes the difference readable in the failure
        // message.
        EXPECT_EQ(toHex(server.received(0)), toHex(concat({ opening(row.request), row.upload })));
    }
}

} // namespace
} // namespace quorvex2test
