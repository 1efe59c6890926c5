// Account and login members of Ombrix7.
#include "ombrix7.h"

#include <exception>
#include <string>

#include "platform/account/admin_account.h"
#include "wire/bytes.h"
#include "wire/command_codes.h"
#include "wire/int_order.h"
#include "wire/member_steps.h"
#include "wire/result_codes.h"
#include "wire/transaction.h"
#include "wire/user_record.h"
#include "wire/windows1252.h"

namespace ombrix {

namespace {

// The built-in administrator logs in with a command of its own. An account setting that can't be
// read makes nobody the administrator: ordinary users still log in, and the server decides.
bool isAdministrator(const com::BSTR& userId)
{
    // The account is asked for at each check and nothing is kept here between logins. Only
    // exceptions derived from std::exception are turned into a plain "no"; anything else thrown
    // would pass on to Login.
    try {
        // The ids are compared as the caller gave them, before Login's request converts them to
        // ANSI, and nothing is trimmed or changed in case here.
        return userId == platform::loadAdminAccount().userId;
    } catch (const std::exception&) {
        return false;
    }
}

// One user's details after the acknowledgement: the record, then the final result. The caller's
// out-parameters are written only once both have arrived.
bool readUser(Transaction& t, UserRecord& user)
{
    // The record has a fixed size, so no length is read first. An empty result means the block
    // didn't arrive, and there is then nothing to decode and no final result to wait for.
    const auto block = t.receiveBlock(UserRecord::kSize);
    if (!block)
        return false;
    // The record is filled in before the final result is known, so after a return of false it may
    // already hold data. Callers must go by the return value and not by the contents of user.
    user = wire::decode<UserRecord>(*block);
    t.finish();
    // finish() reports through the transaction's state, not through a return value here, so the
    // state is what decides whether the record counts.
    return t.hresult() == com::S_OK;
}

} // namespace

// The server first sends a number, which has three outcomes: no number arrived, a value of zero or
// less that ends the call, or a positive length followed by the records. User_list is written only
// in the last case and only when the whole list has come in; otherwise the caller's variant stays
// as it was.
com::HRESULT Ombrix7::ListUsers(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::Variant* User_list, std::int32_t* Retval)
{
    Transaction t(host(), port());
    if (t.open(userRequest(command::kListUsers, project, user_id, password))) {
        const auto count = t.readInt();
        // The test for a value must come first, as an empty optional can't be dereferenced. With
        // -3 the transaction stops with -3, and with 0 it stops with 0; neither is followed by an
        // attempt to read records.
        if (count && *count <= 0) {
            // A refusal keeps its value, so the caller can tell it from an empty list.
            t.stop(*count);
        } else if (count) {
            // The number is passed on as the total size in bytes, with the record size beside it.
            // Three users are thus announced as 3 * UserRecord::kSize, not as 3.
            // ReadAttachmentList differs: there the server counts entries, and the member
            // multiplies.
            if (auto users = t.receiveList(*count, UserRecord::kSize)) {
                // The records stay one block of raw bytes, and only the integers inside them are
                // put into host order. This has to happen before the block is moved into the
                // variant, since users must not be read after the move.
                wire::reorderInts<UserRecord>(*users, wire::IntOrder::Host);
                User_list->setBytesKeepingType(std::move(*users));
            }
        }
    }
    // Each path ends here, including a failed open, so the caller gets its result from the state
    // the transaction was left in.
    return handBack(t, Retval);
}

// Two accounts are involved. user_id and password identify the caller, while uid and newpassword
// travel in the argument fields and name the account to change and its new password. They may be
// the same user, but nothing here requires it.
com::HRESULT Ombrix7::ChangePassword(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& uid, const com::BSTR& newpassword, std::int32_t* Retval)
{
    // userRequest supplies the command, project and credentials; the fields special to the command
    // are added afterwards, before standardCall sends the request and collects the result. The
    // other simple members follow the same pattern.
    auto request = userRequest(command::kChangePassword, project, user_id, password);
    request.userArg = utf8ToAnsi(uid);
    request.passwordArg = utf8ToAnsi(newpassword);
    return standardCall(host(), port(), request, Retval);
}

// Needs no project, user or password, so it can be called without an account. That is also why it
// can't use standardCall with a user request and drives the transaction itself.
com::HRESULT Ombrix7::CheckVersion(std::int32_t Version, std::int32_t* Retval)
{
    // The command code alone takes the request record's place.
    Transaction t(host(), port());
    // The order is fixed by the short-circuit: the version is sent only after a successful open,
    // and the final result is awaited only after the version has gone out. If either step fails,
    // finish() is skipped and handBack reports the state as it stands.
    if (t.open(netInt(command::kCheckVersion)) && t.sendBlock(netInt(Version)))
        t.finish();
    return handBack(t, Retval);
}

// user_id is the account making the request, del_userid the one to remove. Exchanging the two
// would ask the server to delete the caller.
com::HRESULT Ombrix7::DeleteUser(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& del_userid, std::int32_t* Retval)
{
    auto request = userRequest(command::kDeleteUser, project, user_id, password);
    request.userArg = utf8ToAnsi(del_userid);
    return standardCall(host(), port(), request, Retval);
}

// Sends the same command as GetUserInfo, but has no project parameter and asks about the caller:
// user_id serves both as the login and as the account looked up. Nothing here checks that this
// account is the administrator. Of the record received, only the real name and the mail address
// are handed on; the status and mail option are dropped.
com::HRESULT Ombrix7::GetAdminInfo(
    const com::BSTR& user_id, const com::BSTR& password, com::BSTR* Real_name, com::BSTR* E_mail, std::int32_t* Retval)
{
    auto request = userRequest(command::kGetUserInfo, "", user_id, password);
    request.userArg = utf8ToAnsi(user_id);
    Transaction t(host(), port());
    UserRecord user;
    if (t.open(request) && readUser(t, user)) {
        *Real_name = ansiToUtf8(user.realName);
        *E_mail = ansiToUtf8(user.eMail);
    }
    return handBack(t, Retval);
}

// The answer is the option itself, followed by a closing number. The option goes out through
// mail_opt, while Retval carries the result code, so the two must not be confused.
com::HRESULT Ombrix7::GetOptMail(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& mail_uid, std::int32_t* mail_opt, std::int32_t* Retval)
{
    auto request = userRequest(command::kGetOptMail, project, user_id, password);
    request.userArg = utf8ToAnsi(mail_uid);
    Transaction t(host(), port());
    if (t.open(request)) {
        const auto option = t.readInt();
        // Only negative values are refusals here. Zero is an option like any other: it is stored
        // in mail_opt and the call succeeds, whereas ListUsers stops on zero.
        if (option && *option < 0) {
            t.stop(*option);
        } else if (option) {
            *mail_opt = *option;
            // Once the option is in, the call has done its work whatever the server ends with.
            t.readInt();
            // Sets the outcome explicitly, replacing whatever the read just before has left.
            // Without it, a connection dropped after the option arrived could be handed back as a
            // failure although mail_opt is already written.
            t.end(kServerOk, com::S_OK);
        }
    }
    return handBack(t, Retval);
}

// The client type travels in the name field, which other commands use for a person's real name.
// The choice of login command rests on the user id alone; the password is not checked on this side
// but sent for the server to judge.
com::HRESULT Ombrix7::Login(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& client_type, std::int32_t* Retval)
{
    auto request = userRequest(
        isAdministrator(user_id) ? command::kAdministratorLogin : command::kLogin, project, user_id, password);
    request.nameArg = utf8ToAnsi(client_type);
    // The login commands carry the credentials twice, in the usual fields and in the argument
    // fields. Both copies come from the request, where userRequest has already put them, so they
    // must be taken after that call and can't differ from each other.
    request.userArg = request.userId;
    request.passwordArg = request.password;
    return standardCall(host(), port(), request, Retval);
}

// mail_uid names the user whose option is set, which need not be the caller. The number is passed
// on unchanged and without a range check, so an unsuitable value is left to the server.
com::HRESULT Ombrix7::SetOptMail(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& mail_uid, std::int32_t mail_opt, std::int32_t* Retval)
{
    auto request = userRequest(command::kSetOptMail, project, user_id, password);
    request.userArg = utf8ToAnsi(mail_uid);
    request.mailOption = mail_opt;
    return standardCall(host(), port(), request, Retval);
}

// The first three parameters authorize the call and the rest describe the new account. Since both
// sets contain an id and a password, the new ones go into userArg and passwordArg and leave the
// caller's own fields as they are.
com::HRESULT Ombrix7::AddUser(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& realname, const com::BSTR& newuid, std::int32_t status, const com::BSTR& E_mail,
    const com::BSTR& newpasswd, std::int32_t* Retval)
{
    auto request = userRequest(command::kAddUser, project, user_id, password);
    request.nameArg = utf8ToAnsi(realname);
    request.userArg = utf8ToAnsi(newuid);
    request.passwordArg = utf8ToAnsi(newpasswd);
    request.status = status;
    request.email = utf8ToAnsi(E_mail);
    return standardCall(host(), port(), request, Retval);
}

// uid picks the account to describe, while user_id and password belong to the caller. The four
// details are written together or not at all, so a caller never sees a new name beside an old
// status.
com::HRESULT Ombrix7::GetUserInfo(const com::BSTR& prj_name, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& uid, com::BSTR* Real_name, com::BSTR* E_mail, std::int32_t* status, std::int32_t* mail_opt,
    std::int32_t* Retval)
{
    auto request = userRequest(command::kGetUserInfo, prj_name, user_id, password);
    request.userArg = utf8ToAnsi(uid);
    Transaction t(host(), port());
    UserRecord user;
    // The user record is read only when the request was opened; the short-circuit keeps readUser
    // from waiting on a connection that wasn't made.
    if (t.open(request) && readUser(t, user)) {
        *Real_name = ansiToUtf8(user.realName);
        *E_mail = ansiToUtf8(user.eMail);
        *status = user.status;
        *mail_opt = user.mailOption;
    }
    return handBack(t, Retval);
}

// Changes the real name, status and mail address in one request. There is no way to leave one of
// them out, so a caller who wants to change a single detail has to pass the present values of the
// others, which GetUserInfo supplies. The password and mail option aren't parameters here;
// ChangePassword and SetOptMail handle those.
com::HRESULT Ombrix7::ModifyUserInfo(const com::BSTR& prj_name, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& uid, const com::BSTR& Real_name, std::int32_t status, const com::BSTR& E_mail,
    std::int32_t* Retval)
{
    auto request = userRequest(command::kModifyUserInfo, prj_name, user_id, password);
    request.userArg = utf8ToAnsi(uid);
    request.nameArg = utf8ToAnsi(Real_name);
    request.status = status;
    request.email = utf8ToAnsi(E_mail);
    return standardCall(host(), port(), request, Retval);
}

} // namespace ombrix
