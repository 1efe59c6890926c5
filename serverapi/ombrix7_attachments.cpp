// Attachment members of Ombrix7: upload, list, download and delete the files attached to a record.
// The module moves file contents byte for byte; packing and unpacking are the program's.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "ombrix7.h"
#include "serverapi/wire/attachment_record.h"
#include "serverapi/wire/int_order.h"
#include "serverapi/wire/local_files.h"
#include "serverapi/wire/member_steps.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/text_fields.h"
#include "serverapi/wire/transaction.h"
#include "serverapi/wire/windows1252.h"
#include "wire/command_codes.h"

namespace ombrix {
namespace {

// The name field of the upload request holds a NUL-terminated name.
constexpr std::size_t kFileNameField = 256;

// The server files attachments under a lower-case type letter, whatever case the caller used.
char typeLetter(std::int16_t type)
{
    const char c = static_cast<char>(type & 0xFF);
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A path with a NUL in it would name a different file once it reaches the file system.
bool isUsablePath(const com::BSTR& path)
{
    return path.find('\0') == com::BSTR::npos;
}

} // namespace

com::HRESULT Ombrix7::AttachFile(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, std::int16_t type, const com::BSTR& file_name, std::int32_t* Retval)
{
    // The server stores the attachment under the bare name. A name too long for its field is refused:
    // cut, it would name another file.
    std::string name = utf8ToAnsi(StripPath(file_name));
    if (name.empty())
        name = "default";
    if (!isUsablePath(file_name) || name.size() >= kFileNameField) {
        *Retval = kLocalFailure;
        return com::S_FALSE;
    }

    // The whole file is read before connecting, so a file that can't be read costs no transaction.
    std::string contents;
    const int length = ReadWholeFile(std::filesystem::path(file_name), contents);
    if (length <= 0) {
        *Retval = length;
        return com::S_FALSE;
    }

    ReportRecord request = reportRequest(command::kAttachFile, project, user_id, password, report_no);
    request.type = typeLetter(type);
    request.number = length;
    request.fileName = name;

    Transaction t(host(), port());
    if (t.open(request)) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(contents.data());
        if (t.sendBlock({ bytes, contents.size() }))
            t.finish();
    }
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::ReadAttachment(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, std::int16_t type, std::int16_t count, const com::BSTR& file_name, std::int32_t* Retval)
{
    if (!isUsablePath(file_name)) {
        *Retval = kLocalFailure;
        return com::S_FALSE;
    }

    ReportRecord request = reportRequest(command::kReadAttachment, project, user_id, password, report_no);
    request.type = typeLetter(type);
    request.phase = static_cast<char>(count & 0xFF);

    Transaction t(host(), port());
    std::optional<Bytes> contents;
    if (t.open(request)) {
        if (const auto length = t.readInt()) {
            if (*length < 0)
                t.stop(*length);
            else
                contents = t.receiveBlock(*length);
        }
        if (contents)
            t.finish();
    }
    // The local file is replaced only once the server has vouched for the whole exchange with its
    // final result: bytes followed by a dropped connection may be anything. An attachment of no
    // bytes leaves the local file as it was; a file that can't be written is a failure.
    const bool complete = t.hresult() == com::S_OK;
    if (complete && contents && !contents->empty()
        && WriteWholeFile(std::filesystem::path(file_name), *contents) != kLinkOk) {
        *Retval = kFileOpenFailed;
        return com::S_FALSE;
    }
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::ReadAttachmentList(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, com::Variant* List, std::int32_t* Retval)
{
    Transaction t(host(), port());
    if (t.open(reportRequest(command::kReadAttachmentList, project, user_id, password, report_no))) {
        if (const auto count = t.readInt()) {
            // The server counts entries, not bytes.
            if (*count < 0) {
                t.stop(*count);
            } else if (auto block
                = t.receiveList(std::int64_t{ *count } * AttachmentRecord::kSize, AttachmentRecord::kSize)) {
                wire::reorderInts<AttachmentRecord>(*block, wire::IntOrder::Host);
                List->setBytesKeepingType(std::move(*block));
            }
        }
    }
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::DeleteAttachment(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, std::int16_t type, std::int16_t count, std::int32_t* Ret_val)
{
    ReportRecord request = reportRequest(command::kDeleteAttachment, project, user_id, password, report_no);
    request.type = typeLetter(type);
    request.phase = static_cast<char>(count & 0xFF);

    Transaction t(host(), port());
    if (t.open(request))
        t.finish();
    return handBack(t, Ret_val);
}

} // namespace ombrix
