// The record codec against raw bytes from the server: every record type decodes any buffer, long or
// short, without reading past it; a decoded record written and read again stays what it was; the
// integers of a list turned to the host's order and back leave every byte as it came; and the
// Windows-1252 conversion keeps every byte through UTF-8 and back.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "serverapi/wire/attachment_record.h"
#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/info_list_record.h"
#include "serverapi/wire/int_order.h"
#include "serverapi/wire/leave_record.h"
#include "serverapi/wire/odbc_conf_record.h"
#include "serverapi/wire/predecessor_record.h"
#include "serverapi/wire/project_details_record.h"
#include "serverapi/wire/report_record.h"
#include "serverapi/wire/rg_setting_record.h"
#include "serverapi/wire/security_info_record.h"
#include "serverapi/wire/task_list_record.h"
#include "serverapi/wire/task_settings_record.h"
#include "serverapi/wire/text_lengths_header.h"
#include "serverapi/wire/ui_config_record.h"
#include "serverapi/wire/user_record.h"
#include "serverapi/wire/user_request_record.h"
#include "serverapi/wire/version_record.h"
#include "serverapi/wire/warning_settings_record.h"
#include "serverapi/wire/windows1252.h"

namespace {

using ombrix::wire::IntOrder;

// Puts one record type through single decoding, list decoding and in-place reordering, all on the
// same bytes. R has to supply kSize, the byte length of one record in a list.
template <class R> void exercise(std::span<const std::uint8_t> bytes)
{
    // Both lambdas capture the order used for the first decode; writing in one order and reading
    // in the other would swap the integers' bytes on a little-endian host and report a false
    // mismatch.
    for (const IntOrder order : { IntOrder::Wire, IntOrder::Host }) {
        const R record = ombrix::wire::decode<R>(bytes, order);
        fuzzcheck::expectStable(
            "record", record, [order](const ombrix::Bytes& b) { return ombrix::wire::decode<R>(b, order); },
            [order](const R& r) { return ombrix::wire::encode(r, order); });
        // The division rounds down, so a partial record at the end must not become an entry: with
        // a kSize of 100, 250 bytes give two records and 99 give none, though the single decode
        // above still has to cope with those 99.
        const auto list = ombrix::wire::decodeList<R>(bytes, order);
        FUZZ_CHECK(list.size() == bytes.size() / R::kSize);
    }
    // The reordering works in place and the input is read-only, hence the copy. Comparing the
    // whole block also covers the bytes after the last whole record.
    ombrix::Bytes block(bytes.begin(), bytes.end());
    ombrix::wire::reorderInts<R>(block, IntOrder::Host);
    ombrix::wire::reorderInts<R>(block, IntOrder::Wire);
    FUZZ_CHECK(block == ombrix::Bytes(bytes.begin(), bytes.end()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An empty input has no selector byte to read, and size - 1 would wrap round to a huge length.
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    // The remainder runs from 0 to 19, and 17, 18 and 19 have no case of their own, so they reach
    // the text conversion: a first byte of 36 picks case 16, while 37 goes to default. Changing
    // the divisor gives saved inputs a different meaning.
    switch (data[0] % 20) {
    case 0:
        exercise<ombrix::AttachmentRecord>(bytes);
        break;
    case 1:
        exercise<ombrix::InfoListRecord>(bytes);
        break;
    case 2:
        exercise<ombrix::LeaveRecord>(bytes);
        break;
    case 3:
        exercise<ombrix::OdbcConfRecord>(bytes);
        break;
    case 4:
        exercise<ombrix::PredecessorRecord>(bytes);
        break;
    case 5:
        exercise<ombrix::ProjectDetailsRecord>(bytes);
        break;
    case 6:
        exercise<ombrix::ReportRecord>(bytes);
        break;
    case 7:
        exercise<ombrix::RGSettingRecord>(bytes);
        break;
    case 8:
        exercise<ombrix::SecurityInfoRecord>(bytes);
        break;
    case 9:
        exercise<ombrix::TaskListRecord>(bytes);
        break;
    case 10:
        exercise<ombrix::TaskSettingsRecord>(bytes);
        break;
    case 11:
        exercise<ombrix::TextLengthsHeader>(bytes);
        break;
    case 12:
        exercise<ombrix::UIConfigRecord>(bytes);
        break;
    case 13:
        exercise<ombrix::UserRecord>(bytes);
        break;
    case 14:
        exercise<ombrix::UserRequestRecord>(bytes);
        break;
    case 15:
        exercise<ombrix::VersionRecord>(bytes);
        break;
    case 16:
        exercise<ombrix::WarningSettingsRecord>(bytes);
        break;
    default: {
        const std::string_view ansi(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // This must hold for the five byte values Windows-1252 leaves unassigned too, such as
        // 0x81.
        FUZZ_CHECK(ombrix::utf8ToAnsi(ombrix::ansiToUtf8(ansi)) == ansi);
        const std::string fromUtf8 = ombrix::utf8ToAnsi(ansi); // the bytes taken as (perhaps broken) UTF-8
        // A character takes at least one byte in UTF-8 and at most one in Windows-1252, so the
        // text may shrink but not grow: the euro sign's three bytes become one.
        FUZZ_CHECK(fromUtf8.size() <= ansi.size());
        break;
    }
    }
    return 0;
}
