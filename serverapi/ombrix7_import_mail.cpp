// Plan import and mail requests of Ombrix7: work the server does on its own side.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <span>
#include <string>

#include "ombrix7.h"
#include "serverapi/wire/bytes.h"
#include "serverapi/wire/member_steps.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/task_list_record.h"
#include "serverapi/wire/text_lengths_header.h"
#include "serverapi/wire/transaction.h"
#include "serverapi/wire/windows1252.h"
#include "wire/command_codes.h"

namespace ombrix {
namespace {

// The server's answer that ends an import early without an error.
constexpr std::int32_t kStopImport = 0;

constexpr std::size_t kMaxTextLength = std::numeric_limits<std::int32_t>::max();

std::span<const std::uint8_t> bytesOf(const std::string& text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

// One record as the import sends it: its integers in network order, its texts up to their NULs
// within their fields, its codes; the attachment flag and every gap zero, whatever the caller's
// record holds there.
Bytes packImportRecord(std::span<const std::uint8_t> hostRecord)
{
    TaskListRecord record = wire::decode<TaskListRecord>(hostRecord, wire::IntOrder::Host);
    record.attachments = 0;
    return wire::encode(record);
}

} // namespace

com::HRESULT Ombrix7::ImportXL(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t size, const com::BSTR& subrep, const com::BSTR& correp, const com::BSTR& verrep, com::Variant* indlist,
    std::int32_t* Retval)
{
    constexpr std::size_t kRecord = TaskListRecord::kSize;

    // The caller's array must hold every record it announces; the module works on its own copy and
    // leaves that array alone.
    const com::ByteArray* callerRecords = indlist->bytes();
    const std::uint64_t needed = size < 1 ? 0 : std::uint64_t(size) * kRecord;
    if (size < 1 || callerRecords == nullptr || callerRecords->size() < needed) {
        *Retval = kLocalFailure;
        return com::S_FALSE;
    }
    com::ByteArray records;
    try {
        records.assign(callerRecords->begin(), callerRecords->begin() + static_cast<std::ptrdiff_t>(needed));
    } catch (const std::bad_alloc&) {
        *Retval = kLocalFailure;
        return com::S_FALSE;
    }

    // Every record carries the same three texts, without NULs; only those with a length go out.
    const std::string texts[] = { utf8ToAnsi(subrep), utf8ToAnsi(correp), utf8ToAnsi(verrep) };
    TextLengthsHeader lengths;
    for (std::size_t i = 0; i < 3; ++i) {
        if (texts[i].size() > kMaxTextLength) {
            *Retval = kLocalFailure;
            return com::S_FALSE;
        }
        lengths.lengths[i] = static_cast<std::int32_t>(texts[i].size());
    }
    const Bytes header = wire::encode(lengths);

    Transaction t(host(), port());
    if (!t.open(reportRequest(command::kImportXL, project, user_id, password)) || !t.sendBlock(netInt(size))) {
        return handBack(t, Retval);
    }
    // One record at a time, each waiting for its number. Once records have gone out, the caller gets
    // them back with the numbers given so far even when the import ends early: those records exist on
    // the server, and a retry must not create them a second time.
    for (std::size_t i = 0; i < static_cast<std::size_t>(size); ++i) {
        std::uint8_t* record = records.data() + i * kRecord;
        if (!t.sendBlock(packImportRecord({ record, kRecord })) || !t.sendBlock(header))
            break;
        bool sent = true;
        for (const std::string& text : texts)
            sent = sent && (text.empty() || t.sendBlock(bytesOf(text)));
        if (!sent)
            break;
        const auto answer = t.readInt();
        if (!answer)
            break;
        if (*answer < 0) {
            t.stop(*answer);
            break;
        }
        if (*answer == kStopImport)
            break;
        storeHost32(record, *answer);
    }
    indlist->setBytesKeepingType(std::move(records));
    if (t.active())
        t.finish();
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::SendMailRequest(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& mail_txt, std::int32_t* Retval)
{
    // The server parses and delivers the text; the module passes it on unchanged, without a NUL.
    const std::string text = utf8ToAnsi(mail_txt);
    if (text.size() > kMaxTextLength) {
        *Retval = kLocalFailure;
        return com::S_FALSE;
    }
    ReportRecord request = reportRequest(command::kSendMailRequest, project, user_id, password);
    request.number = static_cast<std::int32_t>(text.size());

    Transaction t(host(), port());
    if (t.open(request) && t.sendBlock(bytesOf(text)))
        t.finish();
    return handBack(t, Retval);
}

} // namespace ombrix
