// Miscellaneous data and files of Quorvex2: named texts and whole files a client keeps on the
// server, each in a local or a global scope.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "quorvex2.h"
#include "quorvex2_exchange.h"
#include "wire/bytes.h"
#include "wire/command_codes.h"
#include "wire/local_files.h"
#include "wire/member_steps.h"
#include "wire/result_codes.h"
#include "wire/transaction.h"
#include "wire/windows1252.h"

namespace ombrix {
namespace {

enum Scope : std::int32_t {
    kLocal = 1,
    kGlobal = 2
};

// The fetch-file request carries the local path as a terminated text in the 256-byte field.
constexpr std::size_t kPathFieldMax = 255;

ReportRecord miscRequest(
    std::int32_t command, Scope scope, const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password)
{
    auto request = reportRequest(command, project, user_id, password);
    request.number = scope;
    return request;
}

// A data item is addressed by its name and extension.
ReportRecord dataRequest(std::int32_t command, Scope scope, const com::BSTR& project, const com::BSTR& user_id,
    const com::BSTR& password, const com::BSTR& data_name, const com::BSTR& data_extn)
{
    auto request = miscRequest(command, scope, project, user_id, password);
    request.submitter = utf8ToAnsi(data_name);
    request.fileName = utf8ToAnsi(data_extn);
    return request;
}

// The text goes with its terminator, which its length counts.
com::HRESULT storeData(const DispatchObject& object, ReportRecord request, const com::BSTR& data, std::int32_t* Retval)
{
    const std::string ansi = utf8ToAnsi(data);
    if (ansi.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return quorvex2::refused(kLocalFailure, Retval);
    request.recordNumber = Transaction::textLength(ansi);
    Transaction t(object.host(), object.port());
    if (t.open(request) && t.sendText(ansi))
        t.finish();
    return handBack(t, Retval);
}

com::HRESULT fetchData(
    const DispatchObject& object, const ReportRecord& request, com::BSTR* misc_data, std::int32_t* Retval)
{
    Transaction t(object.host(), object.port());
    if (t.open(request))
        quorvex2::receiveTextReply(t, misc_data);
    return handBack(t, Retval);
}

com::HRESULT deleteData(const DispatchObject& object, const ReportRecord& request, std::int32_t* Retval)
{
    Transaction t(object.host(), object.port());
    if (t.open(request))
        t.finish();
    return handBack(t, Retval);
}

// The whole file is read before anything is sent: an empty file (0) or one that can't be read
// (kFileOpenFailed, kLocalFailure) ends the call without a connection.
com::HRESULT storeFile(const DispatchObject& object, ReportRecord request, const com::BSTR& path, std::int32_t* Retval)
{
    std::string contents;
    const int size = ReadWholeFile(std::filesystem::path(path), contents);
    if (size <= 0)
        return quorvex2::refused(size, Retval);
    request.recordNumber = size;
    Transaction t(object.host(), object.port());
    if (t.open(request)) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(contents.data());
        if (t.sendBlock(std::span(bytes, contents.size())))
            t.finish();
    }
    return handBack(t, Retval);
}

com::HRESULT fetchFile(const DispatchObject& object, ReportRecord request, const com::BSTR& path, std::int32_t* Retval)
{
    // The server is told the local path too; a path that doesn't fit its field is cut there, which
    // leaves the file written locally under its full path.
    request.fileName = utf8ToAnsi(path).substr(0, kPathFieldMax);

    Transaction t(object.host(), object.port());
    const auto exchange = [&] {
        if (!t.open(request))
            return;
        const auto length = t.readInt();
        if (!length)
            return;
        // The server's refusal is reported as such, not as an empty success.
        if (*length < 0)
            return t.stop(*length);
        const auto contents = t.receiveBlock(*length);
        if (!contents)
            return;
        t.finish();
        if (t.hresult() != com::S_OK || contents->empty())
            return; // nothing arrived: an existing local file stays as it was
        const int written = WriteWholeFile(std::filesystem::path(path), *contents);
        if (written != kLinkOk)
            t.stop(written);
    };
    exchange();
    return handBack(t, Retval);
}

} // namespace

com::HRESULT Quorvex2::SetMiscData(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& data_name, const com::BSTR& data_extn, const com::BSTR& data, std::int32_t* Retval)
{
    return storeData(*this,
        dataRequest(command::kStoreMiscData, kLocal, project, user_id, password, data_name, data_extn), data, Retval);
}

com::HRESULT Quorvex2::GetMiscData(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& data_name, const com::BSTR& data_extn, com::BSTR* misc_data, std::int32_t* Retval)
{
    return fetchData(*this,
        dataRequest(command::kFetchMiscData, kLocal, project, user_id, password, data_name, data_extn), misc_data,
        Retval);
}

com::HRESULT Quorvex2::SetMiscDataGlobal(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& data_name, const com::BSTR& data_extn, const com::BSTR& data, std::int32_t* Retval)
{
    return storeData(*this,
        dataRequest(command::kStoreMiscData, kGlobal, project, user_id, password, data_name, data_extn), data, Retval);
}

com::HRESULT Quorvex2::GetMiscDataGlobal(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& data_name, const com::BSTR& data_extn, com::BSTR* misc_data, std::int32_t* Retval)
{
    return fetchData(*this,
        dataRequest(command::kFetchMiscData, kGlobal, project, user_id, password, data_name, data_extn), misc_data,
        Retval);
}

// The file members take a name and an extension like the data members but address the item by
// scope alone: the store request sends neither, the fetch request sends the local path instead.
com::HRESULT Quorvex2::GetMiscFileLocal(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& /*data_name*/, const com::BSTR& /*data_extn*/, const com::BSTR& filename, std::int32_t* Retval)
{
    return fetchFile(*this, miscRequest(command::kFetchMiscData, kLocal, project, user_id, password), filename, Retval);
}

com::HRESULT Quorvex2::SetMiscFileLocal(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& /*data_name*/, const com::BSTR& /*data_extn*/, const com::BSTR& data, std::int32_t* Retval)
{
    return storeFile(*this, miscRequest(command::kStoreMiscData, kLocal, project, user_id, password), data, Retval);
}

com::HRESULT Quorvex2::GetMiscFileGlobal(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& /*data_name*/, const com::BSTR& /*data_extn*/, const com::BSTR& filename, std::int32_t* Retval)
{
    return fetchFile(
        *this, miscRequest(command::kFetchMiscData, kGlobal, project, user_id, password), filename, Retval);
}

com::HRESULT Quorvex2::SetMiscFileGlobal(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& /*data_name*/, const com::BSTR& /*data_extn*/, const com::BSTR& filename, std::int32_t* Retval)
{
    return storeFile(
        *this, miscRequest(command::kStoreMiscData, kGlobal, project, user_id, password), filename, Retval);
}

com::HRESULT Quorvex2::DeleteMiscDataLocal(const com::BSTR& project, const com::BSTR& user_id,
    const com::BSTR& password, const com::BSTR& data_name, const com::BSTR& data_extn, std::int32_t* Retval)
{
    return deleteData(
        *this, dataRequest(command::kDeleteMiscData, kLocal, project, user_id, password, data_name, data_extn), Retval);
}

com::HRESULT Quorvex2::DeleteMiscDataGlobal(const com::BSTR& project, const com::BSTR& user_id,
    const com::BSTR& password, const com::BSTR& data_name, const com::BSTR& data_extn, std::int32_t* Retval)
{
    return deleteData(*this,
        dataRequest(command::kDeleteMiscData, kGlobal, project, user_id, password, data_name, data_extn), Retval);
}

} // namespace ombrix
