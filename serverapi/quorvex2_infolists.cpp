// Information lists, ODBC settings, next status values and XML import of Quorvex2.
#include <cstdint>
#include <filesystem>
#include <new>
#include <optional>
#include <string>

#include "quorvex2.h"
#include "quorvex2_exchange.h"
#include "wire/bytes.h"
#include "wire/command_codes.h"
#include "wire/info_list_record.h"
#include "wire/int_order.h"
#include "wire/local_files.h"
#include "wire/member_steps.h"
#include "wire/odbc_conf_record.h"
#include "wire/result_codes.h"
#include "wire/transaction.h"
#include "wire/windows1252.h"

namespace ombrix {
namespace {

// The reply is a block of this fixed size however short the text in it is; textOf cuts it at the
// first NUL.
constexpr std::size_t kStatusValuesSize = 20;

// The 2000-range requests of this group name the caller as the user concerned too.
UserRequestRecord aboutCaller(
    std::int32_t command, const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password)
{
    auto request = userRequest(command, project, user_id, password);
    // userRequest has to run first, because it fills the userId that is copied here.
    request.userArg = request.userId;
    return request;
}

// Sends count information records from the caller's array, their two integers in network order.
com::HRESULT sendInfoList(const DispatchObject& object, std::int32_t command, const com::BSTR& project,
    const com::BSTR& user_id, const com::BSTR& password, const com::Variant& array, std::int32_t count,
    std::int32_t* Retval)
{
    // The count is tested before the cast: a negative one would turn into a huge unsigned number.
    // An array longer than count records is accepted, and the surplus is never copied.
    const com::ByteArray* caller
        = count < 1 ? nullptr : quorvex2::inputBytes(array, static_cast<std::uint64_t>(count) * InfoListRecord::kSize);
    if (!caller)
        return quorvex2::refused(kLocalFailure, Retval);
    // Works on a copy because the reordering below happens in place; the caller's own array keeps
    // its byte order.
    Bytes records;
    try {
        records.assign(caller->begin(), caller->begin() + static_cast<std::ptrdiff_t>(count * InfoListRecord::kSize));
    } catch (const std::bad_alloc&) {
        return quorvex2::refused(kLocalFailure, Retval);
    }
    wire::reorderInts<InfoListRecord>(records, wire::IntOrder::Wire);

    auto request = reportRequest(command, project, user_id, password);
    // The number field holds the record count here, while infoSelector puts its flag into the same
    // field.
    request.number = count;
    Transaction t(object.host(), object.port());
    // The records go out only once the request was accepted, and the final result is read only
    // once they are sent. If either step fails, handBack answers with what the Transaction
    // recorded.
    if (t.open(request) && t.sendBlock(records))
        t.finish();
    return handBack(t, Retval);
}

// Reading and removing a list select it through the same request, so both go through here. The
// selector borrows general fields: type travels in secondTime, not in the request's own type
// field. The three values are passed on without a range check.
ReportRecord infoSelector(std::int32_t command, const com::BSTR& project, const com::BSTR& user_id,
    const com::BSTR& password, std::int32_t flag, std::int32_t type, std::int32_t report_no)
{
    auto request = reportRequest(command, project, user_id, password);
    request.number = flag;
    request.recordNumber = report_no;
    request.secondTime = type;
    return request;
}

// The four-bit code of an import option value; nullopt for a value that has none.
std::optional<std::int32_t> optionCode(std::int32_t value, bool hasThird)
{
    // Each valid value becomes one bit of its nibble: 1 gives 1, 2 gives 2 and 3 gives 4. Passing
    // 3 through unchanged would set the bits of 1 and 2 together.
    switch (value) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        // The third choice exists for the report and record options; for the user and project
        // options 3 is refused like any other unknown value.
        if (hasThird)
            return 4;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// The import option word: user, report, record and project option from the high nibble down.
std::optional<std::int32_t> importOptions(std::int32_t prj, std::int32_t record, std::int32_t report, std::int32_t usr)
{
    const auto u = optionCode(usr, false);
    const auto rp = optionCode(report, true);
    const auto rc = optionCode(record, true);
    const auto p = optionCode(prj, false);
    // One option without a code refuses the whole import, so no partly filled word reaches the
    // server.
    if (!u || !rp || !rc || !p)
        return std::nullopt;
    // User 1, report 3, record 2 and project 1 have the codes 1, 4, 2 and 1 and give 0x1421. No
    // code exceeds 4, so a nibble can't spill into its neighbour.
    return (*u << 12) | (*rp << 8) | (*rc << 4) | *p;
}

} // namespace

com::HRESULT Quorvex2::ReadODBCConfSettings(const com::BSTR& project, const com::BSTR& user_id,
    const com::BSTR& password, com::Variant* odbc_conf, std::int32_t* Retval)
{
    Transaction t(host(), port());
    if (t.open(aboutCaller(command::kReadOdbcConf, project, user_id, password))) {
        if (auto block = t.receiveBlock(OdbcConfRecord::kSize)) {
            // Only the integer changes order; the texts go to the caller byte for byte.
            wire::reorderInts<OdbcConfRecord>(*block, wire::IntOrder::Host);
            // The caller's VARIANT is filled before the final result is read, so it may hold the
            // settings even when the call then reports a failure. The block is moved out and must
            // not be used afterwards.
            odbc_conf->setBytesKeepingType(std::move(*block));
            t.finish();
        }
    }
    return handBack(t, Retval);
}

com::HRESULT Quorvex2::WriteODBCConfSettings(const com::BSTR& project, const com::BSTR& user_id,
    const com::BSTR& password, com::Variant odbc_conf, std::int32_t* Retval)
{
    // A longer array passes this check as well; it must hold at least one whole record before
    // decode reads from it.
    const com::ByteArray* caller = quorvex2::inputBytes(odbc_conf, OdbcConfRecord::kSize);
    if (!caller)
        return quorvex2::refused(kLocalFailure, Retval);
    // Read in the machine's order, sent with the integer in network order and the texts trimmed.
    const auto settings = wire::decode<OdbcConfRecord>(*caller, wire::IntOrder::Host);

    Transaction t(host(), port());
    if (t.open(aboutCaller(command::kWriteOdbcConf, project, user_id, password)) && t.sendBlock(wire::encode(settings)))
        t.finish();
    return handBack(t, Retval);
}

com::HRESULT Quorvex2::ReadNextStatusValues(const com::BSTR& project, const com::BSTR& user_id,
    const com::BSTR& password, std::int32_t report_no, const com::BSTR& status_type, com::BSTR* status_val,
    std::int32_t* Retval)
{
    // The status type travels as the value of its leading digit; anything else has no encoding.
    if (status_type.empty() || status_type.front() < '0' || status_type.front() > '9')
        return quorvex2::refused(kLocalFailure, Retval);
    auto request = reportRequest(command::kReadNextStatusValues, project, user_id, password);
    request.recordNumber = report_no;
    // Only the first character counts, and it is sent as a number, not as a character: both "3"
    // and "35" send the value 3.
    request.type = static_cast<char>(status_type.front() - '0');

    Transaction t(host(), port());
    if (t.open(request)) {
        // As with the ODBC settings, the output is written before finish reads the final result,
        // so a late failure leaves the text with the caller.
        if (const auto values = t.receiveBlock(kStatusValuesSize)) {
            *status_val = quorvex2::textOf(*values);
            t.finish();
        }
    }
    return handBack(t, Retval);
}

com::HRESULT Quorvex2::ImportXML(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& file_name, std::int32_t prj_option, std::int32_t record_option, std::int32_t report_option,
    std::int32_t usr_option, std::int32_t* Retval)
{
    // The options are checked before the file is touched, and the file is read completely before
    // the connection is opened, so a bad argument costs no exchange with the server.
    const auto options = importOptions(prj_option, record_option, report_option, usr_option);
    if (!options)
        return quorvex2::refused(kLocalFailure, Retval);
    std::string contents;
    const int size = ReadWholeFile(std::filesystem::path(file_name), contents);
    // The size itself becomes Retval: 0 for an empty file, or the negative code of a failed read.
    if (size <= 0)
        return quorvex2::refused(size, Retval);

    auto request = aboutCaller(command::kImportXml, project, user_id, password);
    request.status = *options;
    Transaction t(host(), port());
    // The length travels as a separate integer in network order ahead of the contents, because the
    // request's status field already carries the option word. The server has to receive it before
    // the bytes it describes.
    if (t.open(request) && t.sendBlock(netInt(size))) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(contents.data());
        if (t.sendBlock(std::span(bytes, contents.size())))
            t.finish();
    }
    return handBack(t, Retval);
}

com::HRESULT Quorvex2::SetInfoList(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t no_of_records, com::Variant* List, std::int32_t* Retval)
{
    return sendInfoList(*this, command::kSetInfoList, project, user_id, password, *List, no_of_records, Retval);
}

com::HRESULT Quorvex2::GetInfoList(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t flag, std::int32_t type, std::int32_t report_no, com::Variant* List, std::int32_t* Retval)
{
    Transaction t(host(), port());
    if (t.open(infoSelector(command::kGetInfoList, project, user_id, password, flag, type, report_no))) {
        // The reply opens with a length in bytes, not a record count. When it can't be read,
        // neither branch below runs and handBack reports the failure already recorded.
        const auto byteCount = t.readInt();
        if (byteCount && *byteCount < 0) {
            t.stop(*byteCount);
        } else if (byteCount) {
            // The records go to the caller as received, their integers still in network order.
            if (auto records = t.receiveList(*byteCount, InfoListRecord::kSize))
                List->setBytesKeepingType(std::move(*records));
        }
    }
    return handBack(t, Retval);
}

com::HRESULT Quorvex2::RemoveInfoList(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t flag, std::int32_t type, std::int32_t report_no, std::int32_t* Retval)
{
    Transaction t(host(), port());
    // Nothing follows the request, so the final result is read straight after the acknowledgement.
    if (t.open(infoSelector(command::kRemoveInfoList, project, user_id, password, flag, type, report_no)))
        t.finish();
    return handBack(t, Retval);
}

com::HRESULT Quorvex2::ModifyInfoList(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::Variant* info, std::int32_t no_records, std::int32_t* Retval)
{
    // Shares the whole send path with SetInfoList and differs in the command alone. The array
    // comes before the count in this parameter list, the other way round from SetInfoList.
    return sendInfoList(*this, command::kModifyInfoList, project, user_id, password, *info, no_records, Retval);
}

} // namespace ombrix
