// Update locks, user projects and new-password requests of Quorvex2.
#include <cstdint>

#include "quorvex2.h"
#include "quorvex2_exchange.h"
#include "wire/bytes.h"
#include "wire/command_codes.h"
#include "wire/member_steps.h"
#include "wire/result_codes.h"
#include "wire/transaction.h"
#include "wire/unreadable_answer.h"
#include "wire/windows1252.h"

namespace ombrix {
namespace {

constexpr std::size_t kProjectDetailsSize = 446;

// The lock-status reply after the lock flag.
constexpr std::size_t kHolderSize = 15;
constexpr std::size_t kMachineSize = 256;

com::HRESULT plainExchange(const DispatchObject& object, const UserRequestRecord& request, std::int32_t* Retval)
{
    Transaction t(object.host(), object.port());
    if (t.open(request))
        t.finish();
    return handBack(t, Retval);
}

} // namespace

com::HRESULT Quorvex2::ListUserProjects(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& for_userid, com::Variant* prj_list, std::int32_t* Retval)
{
    auto request = userRequest(command::kListProjects, project, user_id, password);
    request.userArg = utf8ToAnsi(for_userid);

    Transaction t(host(), port());
    if (t.open(request)) {
        const auto byteCount = t.readInt();
        // A refused or unreadable list reads as no projects, as the project list itself does.
        if (!byteCount || *byteCount < 0) {
            t.end(0, com::S_FALSE);
        } else if (auto records = t.receiveList(*byteCount, kProjectDetailsSize)) {
            prj_list->setBytesKeepingType(std::move(*records));
        }
    }
    return handBack(t, Retval);
}

com::HRESULT Quorvex2::LockUserUpdate(
    const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password, std::int32_t* Retval)
{
    return plainExchange(*this, userRequest(command::kLockUserUpdate, project, user_id, password), Retval);
}

com::HRESULT Quorvex2::GetLockStatus(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::BSTR* user_name, com::BSTR* machine_name, std::int32_t* lock_date, std::int32_t* Retval)
{
    Transaction t(host(), port());
    const auto exchange = [&] {
        if (!t.open(userRequest(command::kGetLockStatus, project, user_id, password)))
            return;
        const auto flag = t.readInt();
        if (!flag)
            return;
        if (*flag < 0)
            return t.stop(*flag);
        // Only 0 says that nobody holds the project; a value the module does not know may be a lock whose
        // holder it cannot read, and is never handed on as "not locked".
        if (*flag == 0)
            return t.end(kProjectNotLocked, com::S_OK);
        if (*flag != 1)
            return t.end(kUnreadableAnswer, com::S_FALSE);
        // Each value goes to the caller as soon as it has arrived.
        const auto holder = t.receiveBlock(kHolderSize);
        if (!holder)
            return;
        *user_name = quorvex2::textOf(*holder);
        // The server sends the time in its own (little-endian) order; it is handed on as it is.
        const auto date = t.receiveBlock(4);
        if (!date)
            return;
        *lock_date = loadLE32(date->data());
        const auto machine = t.receiveBlock(kMachineSize);
        if (!machine)
            return;
        *machine_name = quorvex2::textOf(*machine);
        t.finish();
    };
    exchange();
    return handBack(t, Retval);
}

com::HRESULT Quorvex2::UnlockUserUpdate(
    const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password, std::int32_t* Retval)
{
    return plainExchange(*this, userRequest(command::kUnlockUserUpdate, project, user_id, password), Retval);
}

com::HRESULT Quorvex2::GenerateNewPassword(const com::BSTR& project, const com::BSTR& user_id, std::int32_t* Retval)
{
    // The request carries no password: the user asks for a new one.
    auto request = userRequest(command::kGenerateNewPassword, project, user_id, com::BSTR());
    request.userArg = request.userId;
    return plainExchange(*this, request, Retval);
}

} // namespace ombrix
