// Project members and server discovery of Ombrix7.
#include "ombrix7.h"

#include <string>
#include <vector>

#include "server_discovery.h"
#include "wire/command_codes.h"
#include "wire/field_codec.h"
#include "wire/member_steps.h"
#include "wire/project_details_record.h"
#include "wire/result_codes.h"
#include "wire/transaction.h"
#include "wire/windows1252.h"

namespace ombrix {

namespace {

// A project's flag byte: the low byte of the caller's number ('y' or 'n' as the program passes them).
char flagByte(std::int16_t value)
{
    // The mask drops the high byte: 0x0179 gives 0x79, which is 'y'. The letter itself is not
    // checked, so other values pass on as they are.
    return static_cast<char>(value & 0xFF);
}

// The request, then the project's details after the acknowledgement, then the final result.
com::HRESULT sendProject(std::string_view host, int port, const UserRequestRecord& request,
    const ProjectDetailsRecord& details, std::int32_t* Retval)
{
    Transaction t(host, port);
    // A failed open or send skips finish(), and handBack() then reports the state that failure
    // left in the transaction.
    if (t.open(request) && t.sendBlock(wire::encode(details)))
        t.finish();
    return handBack(t, Retval);
}

} // namespace

com::HRESULT Ombrix7::CreateProject(const com::BSTR& user_id, const com::BSTR& password, const com::BSTR& prjname,
    const com::BSTR& mnemonic, const com::BSTR& prj_des, const com::BSTR& sw_env, const com::BSTR& hw_env,
    const com::BSTR& status, const com::BSTR& start_date, const com::BSTR& comments, std::int32_t* Retval)
{
    // A project being created has no other identifier yet, so its mnemonic fills the request's
    // project field and goes out again as projectId in the details.
    const auto request = userRequest(command::kCreateProject, mnemonic, user_id, password);
    ProjectDetailsRecord details;
    details.name = utf8ToAnsi(prjname);
    details.projectId = utf8ToAnsi(mnemonic);
    details.description = utf8ToAnsi(prj_des);
    details.startDate = utf8ToAnsi(start_date);
    details.software = utf8ToAnsi(sw_env);
    details.hardware = utf8ToAnsi(hw_env);
    details.status = utf8ToAnsi(status);
    details.comments = utf8ToAnsi(comments);
    // The caller has no parameters for these four, so a new project starts with all of them off;
    // SetProjectOption is the member that sends other values.
    details.locked = details.hidden = details.security = details.activity = 'n';
    return sendProject(host(), port(), request, details, Retval);
}

// Only a flag of 1 deletes in the form UndeleteProject can name again. Every other value, 0 and
// negative ones included, sends the purge command with the project field as userRequest() filled
// it.
com::HRESULT Ombrix7::DeleteProject(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t flag, std::int32_t* Retval)
{
    auto request
        = userRequest(flag == 1 ? command::kDeleteProject : command::kPurgeProject, project, user_id, password);
    // UndeleteProject builds its project field with the same function; the two must stay in step,
    // or a deleted project could not be found under the name the undelete sends.
    if (flag == 1)
        request.project = deletedProjectField(project);
    return standardCall(host(), port(), request, Retval);
}

// Exactly 1 hides. Any other value unhides, so a caller passing -1 for true would get the opposite
// of what it meant.
com::HRESULT Ombrix7::HideUnHide(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t hideflag, std::int32_t* Retval)
{
    return standardCall(host(), port(),
        userRequest(hideflag == 1 ? command::kHideProject : command::kUnhideProject, project, user_id, password),
        Retval);
}

com::HRESULT Ombrix7::ListProjects(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::Variant* prj_list, std::int32_t* Retval)
{
    Transaction t(host(), port());
    if (t.open(userRequest(command::kListProjects, project, user_id, password))) {
        // This number is a size in bytes and goes to receiveList() as it stands, unlike in
        // GetPredecessorList, where the server sends a number of records that must first be
        // multiplied.
        const auto count = t.readInt();
        if (count && *count < 0) {
            // A refusal keeps its value, so the caller can tell it from an empty list.
            t.stop(*count);
        } else if (count) {
            // The records have no integers: they pass on byte for byte.
            if (auto projects = t.receiveList(*count, ProjectDetailsRecord::kSize))
                prj_list->setBytesKeepingType(std::move(*projects));
        }
    }
    return handBack(t, Retval);
}

// As with hiding, exactly 1 locks and any other value unlocks.
com::HRESULT Ombrix7::LockUnLock(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t lockflag, std::int32_t* Retval)
{
    return standardCall(host(), port(),
        userRequest(lockflag == 1 ? command::kLockProject : command::kUnlockProject, project, user_id, password),
        Retval);
}

com::HRESULT Ombrix7::SetProjectOption(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& prjname, const com::BSTR& prj_desc, const com::BSTR& start_date, const com::BSTR& sw_env,
    const com::BSTR& hw_env, const com::BSTR& status, const com::BSTR& comments, std::int16_t hide,
    std::int16_t security, std::int16_t activity, std::int16_t lock, std::int32_t* Retval)
{
    // The details replace the whole set and not single fields: an argument left empty goes out as
    // an empty text, so a caller changing one option has to pass the current values of the others
    // too.
    const auto request = userRequest(command::kSetProjectOption, project, user_id, password);
    ProjectDetailsRecord details;
    details.name = utf8ToAnsi(prjname);
    details.projectId = utf8ToAnsi(project);
    details.description = utf8ToAnsi(prj_desc);
    details.startDate = utf8ToAnsi(start_date);
    details.software = utf8ToAnsi(sw_env);
    details.hardware = utf8ToAnsi(hw_env);
    details.status = utf8ToAnsi(status);
    details.comments = utf8ToAnsi(comments);
    // The parameters come as hide, security, activity, lock, an order that differs from the one
    // here. All four have the same type, so a mix-up would compile without a warning.
    details.locked = flagByte(lock);
    details.hidden = flagByte(hide);
    details.security = flagByte(security);
    details.activity = flagByte(activity);
    return sendProject(host(), port(), request, details, Retval);
}

com::HRESULT Ombrix7::UndeleteProject(
    const com::BSTR& user_id, const com::BSTR& password, const com::BSTR& undel_project, std::int32_t* Retval)
{
    // The project stays empty at first because the next line fills it with the deleted form of the
    // name.
    auto request = userRequest(command::kUndeleteProject, "", user_id, password);
    request.project = deletedProjectField(undel_project);
    return standardCall(host(), port(), request, Retval);
}

com::HRESULT Ombrix7::DetectServer(com::Variant* Servers, std::int32_t* Retval)
{
    std::vector<std::string> names;
    const int found = ServerDiscovery().run(port(), ServerDiscovery::targetSetting(), names);
    // On a negative result the caller's variant is not touched. Zero is no error: it goes on to
    // give S_OK, a Retval of 0 and an array of empty entries.
    if (found < 0) {
        *Retval = found;
        return com::S_FALSE;
    }
    // Always five entries; the ones without a server are empty.
    com::BstrArray servers(ServerDiscovery::kMaxServers);
    // With two servers found, entries 0 and 1 are filled and the other three stay empty. The loop
    // relies on run() giving no more than kMaxServers names, as the array has just that many
    // places.
    for (std::size_t i = 0; i < names.size(); ++i)
        servers[i] = ansiToUtf8(names[i]);
    Servers->setBstrsKeepingType(std::move(servers));
    *Retval = found;
    return com::S_OK;
}

com::HRESULT Ombrix7::EmptyProject(
    const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password, std::int32_t* Retval)
{
    return standardCall(host(), port(), userRequest(command::kEmptyProject, project, user_id, password), Retval);
}

} // namespace ombrix
