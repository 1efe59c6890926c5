/*
 * Runs one table of calls against a scripted server that reads the adapter's opening bytes and the
 * request, then refuses. cases() pairs each member's arguments with the request they must produce,
 * and the test compares the two byte for byte. As the server refuses at once, data blocks due
 * after the acknowledgement do not come into play; of a text sent that way only the announced
 * length is visible. One Outs object serves all rows, because the out-parameters point into it and
 * are checked after the last call.
 */
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "member_fixture.h"
#include "tests/support/fake_server.h"

// Every member of accounts, projects, records, queries and predecessor links: the exact request the
// server receives for given arguments (which offsets hold which argument, everything else zero),
// and a refusal at the acknowledgement coming back as Retval with S_FALSE.
namespace {

using namespace membertest;
using com::Variant;
using testsupport::FakeServer;
using testsupport::Script;

constexpr std::int32_t kReport = 100012;
constexpr std::int32_t kRefused = -1511;

// One row of the table. progId comes last with a default, so a row names a class only when it
// differs, as ListDeletedRecords does; its dispatch number 1 would otherwise select SubmitReport.
struct RequestCase {
    const char* label;
    com::DISPID id;
    std::vector<Variant> args;
    Bytes request;
    const char* progId = "Velmora.Ombrix";
};

// Out-parameters and the one in-array passed by reference; they outlive the calls of a test.
struct Outs {
    Variant array;
    Variant settings; // the task settings' array exists before the call connects
    std::array<com::BSTR, 3> texts;
    std::array<std::int32_t, 3> ints{};
    // 32 bytes is the least the member accepts; a shorter array would be refused before any
    // request is sent.
    Variant links{ com::ByteArray(32, 0) };
};

// This and the next two makers fix the argument's type in the table: text, 32-bit integer and
// 16-bit integer, the last for codes and flags.
Variant s(std::string_view s)
{
    return Variant(std::string(s));
}
Variant i(std::int32_t v)
{
    return Variant(v);
}
Variant h(std::int16_t v)
{
    return Variant(v);
}
// Rows pass the exact length a member asks for, 308, 64 or 568; one byte less would stop the call
// before it connects.
Variant bytes(std::size_t n)
{
    return Variant(com::ByteArray(n, 0));
}

// The rows hold pointers into o, so o must stay in place and outlive them. An argument that has no
// place in the request, such as the 300 of CheckVersion or the options of SetProjectOption, leaves
// no trace in the expected bytes of its row.
std::vector<RequestCase> cases(Outs& o)
{
    const auto outArray = Variant::byRef(&o.array);
    const auto outText = [&](int i) { return Variant::byRef(&o.texts[i]); };
    const auto outInt = [&](int i) { return Variant::byRef(&o.ints[i]); };
    // User and password appear twice, at 34 and 49 and again at 124 and 139. The client type has
    // the 15 bytes from 19 to 34, so a longer one is cut to fit.
    const auto login = [](std::int32_t command, std::string_view user, std::string_view clientType) {
        return record(kUserRequestSize,
            { { 0, be32(command) }, { 4, text(kProject) }, { 19, text(clientType) }, { 34, text(user) },
                { 49, text(kPassword) }, { 124, text(user) }, { 139, text(kPassword) } });
    };
    // Longer than the 15-byte name fields, to show the cut: DeleteProject with flag 0 sends
    // ABCDEFGHIJKLMNO, with flag 1 the star and ABCDEFGHIJKLMN, again 15.
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";

    // Text lengths at 268 include the NUL: details gives 7 + 1 = 8, Café 4 + 1 = 5 because é is
    // one byte on the wire. ComplexQuery differs, its 8 counts status=1 without the NUL. Codes run
    // on past the digits: 19 gives '0' + 19 = C. A cost is read as far as it is a number, so abc
    // gives 0, then written with three decimals and cut to the 20 bytes from 104 to 124.
    // HideUnHide takes 1 for 2017 and the other values tried, 2 and -1, for 2018.
    return {
        // Accounts: the administrator's exact id logs in with 2010, everybody else with 2008.
        { "Login administrator", 21, { s(kProject), s(kAdmin), s(kPassword), s("a") }, login(2010, kAdmin, "a") },
        { "Login other letter case", 21, { s(kProject), s("Chief"), s(kPassword), s("a") }, login(2008, "Chief", "a") },
        { "Login long client type", 21, { s(kProject), s(kUser), s(kPassword), s(twenty) },
            login(2008, kUser, twenty.substr(0, 15)) },
        { "ChangePassword", 6, withAccount({ s("mary"), s("n3w") }),
            userRequest(2007, { { 34, text("mary") }, { 49, text("n3w") } }) },
        { "DeleteUser", 13, withAccount({ s("mary") }), userRequest(2004, { { 34, text("mary") } }) },
        { "AddUser", 44, withAccount({ s("José Ruiz"), s("jruiz"), i(2), s("jr@example.org"), s("pw1") }),
            userRequest(2003,
                { { 19, text("Jos\xE9 Ruiz") }, { 34, text("jruiz") }, { 49, text("pw1") }, { 64, be32(2) },
                    { 68, text("jr@example.org") } }) },
        { "ModifyUserInfo", 61, withAccount({ s("mary"), s("Mary Major"), i(1), s("mm@example.org") }),
            userRequest(2012,
                { { 19, text("Mary Major") }, { 34, text("mary") }, { 64, be32(1) },
                    { 68, text("mm@example.org") } }) },
        { "SetOptMail", 34, withAccount({ s("mary"), i(3) }),
            userRequest(2020, { { 34, text("mary") }, { 120, be32(3) } }) },
        { "GetOptMail", 15, withAccount({ s("mary"), outInt(0) }), userRequest(2019, { { 34, text("mary") } }) },
        { "ListUsers", 2, withAccount({ outArray }), userRequest(2009, {}) },
        { "GetUserInfo", 50, withAccount({ s("mary"), outText(0), outText(1), outInt(0), outInt(1) }),
            userRequest(2022, { { 34, text("mary") } }) },
        { "GetAdminInfo", 14, { s(kUser), s(kPassword), outText(0), outText(1) },
            userRequest(2022, { { 34, text(kUser) } }, "") },
        { "CheckVersion", 8, { i(300) }, be32(4001) },

        // Projects: a deleted project goes as "*" and its first 14 characters.
        { "CreateProject", 9,
            { s(kUser), s(kPassword), s("Apollo Program"), s("APL"), s("d"), s("sw"), s("hw"), s("open"),
                s("01/02/2003"), s("c") },
            userRequest(2001, {}, "APL") },
        { "SetProjectOption", 35,
            withAccount({ s("Apollo Program"), s("d"), s("01/02/2003"), s("sw"), s("hw"), s("open"), s("c"), h('n'),
                h('n'), h('n'), h('y') }),
            userRequest(2021, {}) },
        { "DeleteProject flag 1", 11, { s(twenty), s(kUser), s(kPassword), i(1) },
            userRequest(2016, {}, "*" + twenty.substr(0, 14)) },
        { "DeleteProject flag 0", 11, { s(twenty), s(kUser), s(kPassword), i(0) },
            userRequest(2002, {}, twenty.substr(0, 15)) },
        { "UndeleteProject", 41, { s(kUser), s(kPassword), s(kProject) }, userRequest(2015, {}, "*Apollo") },
        { "HideUnHide 1", 17, withAccount({ i(1) }), userRequest(2017, {}) },
        { "HideUnHide 2", 17, withAccount({ i(2) }), userRequest(2018, {}) },
        { "HideUnHide -1", 17, withAccount({ i(-1) }), userRequest(2018, {}) },
        { "LockUnLock 1", 20, withAccount({ i(1) }), userRequest(2013, {}) },
        { "LockUnLock 0", 20, withAccount({ i(0) }), userRequest(2014, {}) },
        { "EmptyProject", 55, withAccount({}), userRequest(2028, {}) },
        { "ListProjects", 18, withAccount({ outArray }), userRequest(2011, {}) },

        // Records: codes are '0' + n; a text sent after the acknowledgement has its length at 268.
        { "SubmitReport", 1, withAccount({ s("Fix pump"), h(1), h(1), s("v1.2"), h(19), s("details"), outInt(0) }),
            reportRequest(3001,
                { { 24, text("v1.2") }, { 39, text(kUser) }, { 124, text("1") }, { 127, text("C") }, { 129, text("1") },
                    { 130, text("Fix pump") }, { 268, be32(8) } }) },
        { "AssignSolver", 3, withAccount({ i(kReport), s("mary"), h(2), s("Design") }),
            reportRequest(3002, { { 64, text("mary") }, { 125, text("2") }, { 220, text("Design") } }, kReport) },
        { "AssignVerifier", 4, withAccount({ i(kReport), s("mary") }),
            reportRequest(3003, { { 84, text("mary") } }, kReport) },
        { "DeleteReport", 12, withAccount({ i(kReport) }), reportRequest(3034, {}, kReport) },
        { "UndelReport", 42, withAccount({ i(kReport) }), reportRequest(3035, {}, kReport) },
        { "ModifyCost 12.5", 23, withAccount({ i(kReport), s("12.5") }),
            reportRequest(3013, { { 104, text("12.500") } }, kReport) },
        { "ModifyCost no number", 23, withAccount({ i(kReport), s("abc") }),
            reportRequest(3013, { { 104, text("0.000") } }, kReport) },
        { "ModifyCost blanks, sign, exponent", 23, withAccount({ i(kReport), s("  -3e2 EUR") }),
            reportRequest(3013, { { 104, text("-300.000") } }, kReport) },
        { "ModifyCost cut to the field", 23, withAccount({ i(kReport), s("1e25") }),
            reportRequest(3013, { { 104, text("10000000000000000905") } }, kReport) },
        { "SetReminder", 36, withAccount({ i(kReport), i(1700000000) }),
            reportRequest(3024, { { 236, be32(1700000000) } }, kReport) },
        { "SetActivityPlan", 33, withAccount({ i(kReport), i(1700000000), i(1700086400), s("3"), h('d') }),
            reportRequest(
                3027, { { 240, text("D3.0") }, { 260, be32(1700000000) }, { 264, be32(1700086400) } }, kReport) },
        { "ModifyReportStatus", 25, withAccount({ i(kReport), h(4), s("done"), s("r1") }),
            reportRequest(
                3004, { { 64, text(kUser) }, { 126, text("4") }, { 268, be32(5) }, { 528, text("r1") } }, kReport) },
        { "ModifyVerifyStatus", 26, withAccount({ i(kReport), h(2), s("ok") }),
            reportRequest(3005, { { 84, text(kUser) }, { 128, text("2") }, { 268, be32(3) } }, kReport) },
        { "AddSubmitInfo", 45, withAccount({ i(kReport), s("Café") }),
            reportRequest(3023, { { 39, text(kUser) }, { 268, be32(5) } }, kReport) },
        { "ModifyRecord", 24, withAccount({ i(kReport), bytes(308) }), reportRequest(3028, {}, kReport) },
        { "WriteReportInfo", 63, withAccount({ i(kReport), s("a"), s(""), s(" "), i(5) }),
            reportRequest(3042, { { 268, be32(5) } }, kReport) },
        { "ReadReportDetails", 29, withAccount({ i(kReport), outText(0), outText(1), outText(2) }),
            reportRequest(3008, {}, kReport) },
        { "ListReports", 19, withAccount({ outArray }), reportRequest(3006, {}) },
        { "ReadTaskSetting", 31, withAccount({ Variant::byRef(&o.settings) }), reportRequest(3018, {}) },
        { "TaskManagement", 40, withAccount({ bytes(64) }), reportRequest(3019, {}) },

        // Queries.
        { "SimpleQuery", 39, withAccount({ bytes(568), bytes(568), outArray }), reportRequest(3007, {}) },
        { "ComplexQuery", 65, withAccount({ s("status=1 extra"), i(8), outArray }),
            reportRequest(3033, { { 268, be32(8) } }) },
        { "ListNReports", 68, withAccount({ i(100020), i(7), outArray }),
            reportRequest(3043, { { 268, be32(7) } }, 100020) },
        { "RecordCount", 48, withAccount({}), reportRequest(3036, {}) },
        { "RecordDetails", 49, withAccount({ i(kReport), outArray }), reportRequest(3037, {}, kReport) },
        { "ListDeletedRecords", 1, withAccount({ outArray }), reportRequest(3007, {}), "VelmoraOmbrix.Pallido" },

        // Predecessor links.
        { "GetPredecessor", 51, withAccount({ i(kReport), outArray }), reportRequest(3039, {}, kReport) },
        { "GetPredecessorList", 52, withAccount({ outArray }), reportRequest(3040, {}) },
        { "SetPredecessor", 54, withAccount({ i(kReport), Variant::byRef(&o.links) }),
            reportRequest(3041, {}, kReport) },
    };
}

using Requests = MemberTest;

// The only reply is negative, so each member has to stop there, whatever it would send or read
// next, and pass the number on as Retval.
TEST_F(Requests, EachMemberSendsItsRequestAndHandsBackARefusal)
{
    Outs outs;
    // The temporary table lives as long as the loop; rows are taken by non-const reference so
    // their arguments can be moved into the call.
    for (RequestCase& c : cases(outs)) {
        SCOPED_TRACE(c.label);
        // The expected length follows the row, since requests differ in size: CheckVersion sends 4
        // bytes, others a whole user or report record.
        FakeServer server(Script().expect(kAdapterBytes + c.request.size()).sendInt(kRefused));
        const CallResult result = call(server.port(), c.id, std::move(c.args), c.progId);
        EXPECT_TRUE(sameBytes(afterAdapter(server), c.request));
        EXPECT_EQ(result.hr, com::S_FALSE);
        EXPECT_EQ(result.retval, kRefused);
    }
    // A refusal leaves the out-parameters as the caller passed them.
    EXPECT_TRUE(outs.array.isEmpty());
    // Empty texts and zeros are the state in which Outs was created. Its settings and links are
    // not compared, as a member creates the one and releases the other even when refused.
    EXPECT_EQ(outs.texts, (std::array<com::BSTR, 3>{}));
    EXPECT_EQ(outs.ints, (std::array<std::int32_t, 3>{}));
}

} // namespace
