// What a member refuses before it connects: counts and arrays that don't match, values without an
// encoding, and local files that are missing or empty.
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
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
using testsupport::Script;

// Feeds calls with arguments that must be turned down locally and checks that the result is the
// local one, not a connection error. A case names a member by dispatch id and builds its arguments
// through a function, since arguments passed by reference need storage that is still alive during
// the call. The loop supplies that storage, runs the function and makes the call against a server
// that closes at once. The cases cover counts that disagree with array sizes, values out of range,
// and local files that are missing, empty or really a folder.
struct RefusalCase {
    const char* what;
    com::DISPID id;
    std::function<std::vector<com::Variant>(com::Variant& array)> args;
    std::int32_t retval;
};

using Quorvex2Refusals = Quorvex2Test;

TEST_F(Quorvex2Refusals, RefusedCallsNeverConnect)
{
    testsupport::TempDir dir;
    const auto empty = dir.file("empty.xml");
    // Opening the stream creates the file, and nothing is written, so it exists with 0 bytes.
    std::ofstream(empty).flush();
    const std::string missing = dir.file("missing.xml").string();

    const auto I = [](std::int32_t v) { return com::Variant(v); };
    const auto S = [](const std::string& v) { return com::Variant(v); };
    const auto bytes = [](std::size_t n) { return com::Variant(com::ByteArray(n)); };
    // Builds the arguments for members that take a count and then a byte array. The returned
    // function copies n and count, because they are gone by the time the loop runs it.
    const auto records = [&](std::size_t n, std::int32_t count) {
        return [=](com::Variant& a) {
            // The array goes into the loop's variant first, and the argument then refers to it, so
            // the reference stays valid until the call returns.
            a = bytes(n);
            return withAccount({ I(count), com::Variant::byRef(&a) });
        };
    };
    // Copies its values like the helper above. The file is a parameter so that wrong options can
    // be paired with a file that exists.
    const auto importWith
        = [&](std::string file, std::int32_t prj, std::int32_t record, std::int32_t report, std::int32_t usr) {
              return [=](com::Variant&) { return withAccount({ S(file), I(prj), I(record), I(report), I(usr) }); };
          };
    // Lives outside the loop, so the references the status cases take to it stay valid.
    com::BSTR statusOut;

    // Array sizes sit at or just below the limit: 308 bytes hold one task record but count 2 needs
    // 616, 63 is one short of two 32-byte links, and 607 is one short of a 608-byte information
    // record. With INT_MAX the needed size exceeds 32 bits, so a product that wrapped could
    // wrongly seem to fit.
    const std::vector<RefusalCase> cases = {
        { "ModifyRecords size 0", 11, records(308, 0), ombrix::kLocalFailure },
        { "ModifyRecords size -1", 11, records(308, -1), ombrix::kLocalFailure },
        { "ModifyRecords array short of its size", 11, records(308, 2), ombrix::kLocalFailure },
        { "ModifyRecords largest size", 11, records(308, INT_MAX), ombrix::kLocalFailure },
        { "ModifyRecords no byte array", 11,
            [&](com::Variant& a) {
                // A text in the variant instead of bytes must be refused even though the count of
                // 1 is fine.
                a = com::Variant("text");
                return withAccount({ I(1), com::Variant::byRef(&a) });
            },
            ombrix::kLocalFailure },
        { "SetPredecessorList size 0", 12, records(32, 0), ombrix::kLocalFailure },
        { "SetPredecessorList array short of its size", 12, records(63, 2), ombrix::kLocalFailure },
        { "SetInfoList count 0", 38, records(608, 0), ombrix::kLocalFailure },
        { "SetInfoList array short of its count", 38, records(607, 1), ombrix::kLocalFailure },
        { "ModifyInfoList array short of its count", 41,
            [&](com::Variant& a) {
                // Here the array comes before the count. 608 bytes hold one record, and the count
                // asks for two.
                a = bytes(608);
                return withAccount({ com::Variant::byRef(&a), I(2) });
            },
            ombrix::kLocalFailure },
        { "WriteODBCConfSettings block short", 33, [&](com::Variant&) { return withAccount({ bytes(103) }); },
            ombrix::kLocalFailure },
        { "QueryWithDetails bound short", 42,
            [&](com::Variant& a) {
                // The first bound has the right 568 bytes, so the refusal has to come from
                // checking the second one as well.
                return withAccount({ bytes(568), bytes(567), com::Variant::byRef(&a), com::Variant::byRef(&a),
                    com::Variant::byRef(&a), com::Variant::byRef(&a) });
            },
            ombrix::kLocalFailure },
        { "ReadNextStatusValues empty type", 34,
            [&](com::Variant&) {
                return withAccount({ I(1), S(""), com::Variant::byRef(&statusOut) });
            },
            ombrix::kLocalFailure },
        { "ReadNextStatusValues letter type", 34,
            [&](com::Variant&) {
                return withAccount({ I(1), S("open"), com::Variant::byRef(&statusOut) });
            },
            ombrix::kLocalFailure },
        { "ImportXML user option 3", 35, importWith(empty.string(), 1, 1, 1, 3), ombrix::kLocalFailure },
        { "ImportXML project option 0", 35, importWith(empty.string(), 0, 1, 1, 1), ombrix::kLocalFailure },
        { "ImportXML report option 4", 35, importWith(empty.string(), 1, 1, 4, 1), ombrix::kLocalFailure },
        { "ImportXML missing file", 35, importWith(missing, 1, 1, 1, 1), ombrix::kFileOpenFailed },
        { "ImportXML empty file", 35, importWith(empty.string(), 1, 1, 1, 1), 0 },
        { "SetMiscFileLocal missing file", 29,
            [&](com::Variant&) {
                return withAccount({ S("n"), S("e"), S(missing) });
            },
            ombrix::kFileOpenFailed },
        { "SetMiscFileGlobal empty file", 31,
            [&](com::Variant&) {
                return withAccount({ S("n"), S("e"), S(empty.string()) });
            },
            0 },
        { "SetMiscFileLocal a folder", 29,
            [&](com::Variant&) {
                // The folder exists, so the expected code is the general local failure and not the
                // open failure given for a missing file.
                return withAccount({ S("n"), S("e"), S(dir.path().string()) });
            },
            ombrix::kLocalFailure },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Any connection would end the call with a receive or send failure instead.
        FakeServer server(Script().close());
        // Declared before the arguments are built, because they may point into it, and renewed so
        // that no case sees another's array.
        com::Variant array;
        const Outcome outcome = call(server.port(), c.id, c.args(array));
        EXPECT_EQ(outcome.retval, c.retval);
        // The two empty-file cases return 0, so it is this S_FALSE that marks them as not carried
        // out.
        EXPECT_EQ(outcome.hr, com::S_FALSE);
    }
}

} // namespace
} // namespace quorvex2test
