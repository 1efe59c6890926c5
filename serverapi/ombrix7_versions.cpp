// Version members of Ombrix7: the named snapshots of a project's plan. The module only names the
// version; what a version holds is the server's.
#include <cstdint>
#include <string>

#include "ombrix7.h"
#include "serverapi/wire/int_order.h"
#include "serverapi/wire/member_steps.h"
#include "serverapi/wire/transaction.h"
#include "serverapi/wire/version_record.h"
#include "serverapi/wire/windows1252.h"
#include "wire/command_codes.h"

namespace ombrix {
namespace {

// A version name is 15 characters wide everywhere, also in the request's 50-byte field that carries it.
constexpr std::size_t kVersionNameWidth = 15;

// The text is converted before it is cut, so the limit counts single-byte characters as they
// travel and cannot split a multi-byte UTF-8 sequence. "Release 2 final draft" becomes "Release 2
// final"; shorter and empty names pass unchanged. Two names that agree in their first 15
// characters therefore reach the server as the same name.
std::string versionName(const com::BSTR& name)
{
    return utf8ToAnsi(name).substr(0, kVersionNameWidth);
}

// Serves the members that send nothing beyond one request record. CreateVersion does not use it,
// because there the name travels in a block of its own.
UserRequestRecord versionRequest(std::int32_t command, const com::BSTR& project, const com::BSTR& user_id,
    const com::BSTR& password, const com::BSTR& ver_name)
{
    UserRequestRecord request = userRequest(command, project, user_id, password);
    // The server receives the version name in the email field; moving it to a field with a
    // better-fitting name would change the request on the wire.
    request.email = versionName(ver_name);
    return request;
}

} // namespace

// Reads a count, then that many fixed-size records. List is assigned only once the whole block has
// arrived, so after any failure it still holds what the caller passed in.
com::HRESULT Ombrix7::GetVersionList(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::Variant* List, std::int32_t* Retval)
{
    Transaction t(host(), port());
    if (t.open(userRequest(command::kGetVersionList, project, user_id, password))) {
        if (const auto count = t.readInt()) {
            // The server counts versions, not bytes.
            if (*count < 0) {
                // A negative count is the server's result code and becomes the answer. It has to
                // be caught before the multiplication below, which would turn it into a
                // meaningless length; the count is widened to 64 bits there so that a large one
                // cannot overflow 32-bit arithmetic.
                t.stop(*count);
            } else if (auto block
                = t.receiveList(std::int64_t{ *count } * VersionRecord::kSize, VersionRecord::kSize)) {
                // The integers of the records are turned to host order in place, which must happen
                // before the block is moved into List.
                wire::reorderInts<VersionRecord>(*block, wire::IntOrder::Host);
                List->setBytesKeepingType(std::move(*block));
            }
        }
    }
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::RenameVersion(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& ver_name, const com::BSTR& ver_name_new, std::int32_t* Retval)
{
    UserRequestRecord request = versionRequest(command::kRenameVersion, project, user_id, password, ver_name);
    // The old name is in email and the new one here, both cut to the same width: renaming "Release
    // 2 final A" to "Release 2 final B" sends "Release 2 final" twice.
    request.nameArg = versionName(ver_name_new);
    return standardCall(host(), port(), request, Retval);
}

com::HRESULT Ombrix7::RetriveVersion(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& ver_name, std::int32_t* Retval)
{
    // Nothing but the result comes back to the caller: there is no output parameter for the
    // version's content.
    return standardCall(
        host(), port(), versionRequest(command::kRetrieveVersion, project, user_id, password, ver_name), Retval);
}

com::HRESULT Ombrix7::SaveVersion(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& ver_name, std::int32_t* Retval)
{
    return standardCall(
        host(), port(), versionRequest(command::kSaveVersion, project, user_id, password, ver_name), Retval);
}

// Sends the plain user request first and the version as a second block, unlike the other members
// here, which put the name into the request itself.
com::HRESULT Ombrix7::CreateVersion(const com::BSTR& prj_name, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& ver_name, const com::BSTR& description, std::int32_t* Retval)
{
    // Only the name and the description: the server sets the times.
    VersionRecord version;
    version.name = versionName(ver_name);
    // Only the name is shortened here; the description is handed to the encoder at its full
    // converted length.
    version.description = utf8ToAnsi(description);

    Transaction t(host(), port());
    // The short-circuit keeps the order of the conversation: the block goes out only after a
    // successful open, and the final result is awaited only after the block was sent. Whichever
    // step fails, handBack still reports the outcome.
    if (t.open(userRequest(command::kCreateVersion, prj_name, user_id, password)) && t.sendBlock(wire::encode(version)))
        t.finish();
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::DeleteVersion(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& ver_name, std::int32_t* Retval)
{
    return standardCall(
        host(), port(), versionRequest(command::kDeleteVersion, project, user_id, password, ver_name), Retval);
}

} // namespace ombrix
