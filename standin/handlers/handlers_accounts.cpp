// Accounts and login: log in to a project, the user list, adding, changing and removing users,
// passwords, a user's details and mail option, and the client version check.

#include <cctype>

#include "serverapi/wire/command_codes.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/user_record.h"
#include "standin/handlers/handler_support.h"
#include "standin/network/exchange.h"
#include "standin/store/account_store.h"
#include "standin/store/database.h"
#include "standin/store/member_store.h"
#include "standin/store/password_hash.h"

namespace standin {
namespace {

// The account name shown for the built-in administrator, who has no account row.
constexpr const char* kAdministratorName = "Administrator";

bool validUserId(std::string_view id)
{
    if (id.empty())
        return false;
    for (const char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// A project of another kind than the client's (a problem-tracking project asked for by the
// planning program) is refused as the wrong client.
void checkClientType(Exchange& ex, const Project& project, std::string_view clientType)
{
    const char kind = project.clientType();
    if (kind != 0 && !clientType.empty() && clientType.front() != kind)
        ex.fail(ombrix::kWrongClient);
}

Reply login(Exchange& ex)
{
    const auto& r = ex.user();
    const bool admin = ex.command() == ombrix::command::kAdministratorLogin;
    if (admin) {
        if (!ex.isAdministrator(r.userArg, r.passwordArg))
            ex.fail(ombrix::kAuthenticationFailed);
    } else {
        const auto account = AccountStore(ex.db()).find(r.userArg);
        if (!account)
            ex.fail(ombrix::kInvalidUser);
        if (!PasswordHash::verify(account->passwordHash, r.passwordArg))
            ex.fail(ombrix::kWrongPassword);
    }
    std::int32_t type = usertype::kAdministrator;
    if (!r.project.empty() || !admin) {
        const auto project = ProjectStore(ex.db()).find(r.project);
        if (!project || r.project.empty())
            ex.fail(ombrix::kProjectNotFound);
        const ProjectAccess access = ex.admit(Caller{ r.userArg, admin }, *project, Need::Read);
        checkClientType(ex, *project, r.nameArg);
        type = access.type;
    }
    // The stamp is no reason to make a login wait for the write lock, or fail with it.
    if (!admin)
        ex.writeLater([user = r.userArg, now = ex.now()](Database& db) { AccountStore(db).setLastLogin(user, now); });
    ex.accept();
    return Reply::result(type);
}

ombrix::UserRecord userRecordOf(const Account& a, std::int32_t status)
{
    ombrix::UserRecord u;
    u.userId = a.userId;
    u.realName = a.realName;
    u.status = status;
    u.eMail = a.email;
    u.mailOption = a.mailOption;
    return u;
}

Reply listUsers(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    std::vector<ombrix::UserRecord> users;
    for (const Member& m : MemberStore(ex.db()).members(access.project.id))
        users.push_back(userRecordOf(m.account, m.type));
    ex.accept();
    sendList(ex.peer(), ombrix::wire::encodeList<ombrix::UserRecord>(users));
    return Reply::result(ombrix::kServerOk);
}

Reply addUser(Exchange& ex)
{
    const auto& r = ex.user();
    const ProjectAccess access = ex.openProject(Need::Manage);
    if (!validUserId(r.userArg))
        ex.fail(ombrix::kInvalidUserId);
    if (!usertype::isMemberType(r.status))
        ex.fail(ombrix::kInvalidUserStatus);
    if (r.userArg == ex.config().admin.userId)
        ex.fail(ombrix::kUserExists);
    AccountStore accounts(ex.db());
    MemberStore members(ex.db());
    if (const auto existing = accounts.find(r.userArg)) {
        // A user of another project joins this one with the account they have.
        if (members.typeOf(access.project.id, r.userArg))
            ex.fail(ombrix::kUserExists);
    } else {
        if (r.passwordArg.empty())
            ex.fail(ombrix::kWrongPassword);
        Account a;
        a.userId = r.userArg;
        a.realName = r.nameArg;
        a.email = r.email;
        a.status = r.status;
        a.passwordHash = PasswordHash::make(r.passwordArg);
        accounts.add(a);
    }
    members.set(access.project.id, r.userArg, r.status);
    ex.accept();
    return Reply::result(ombrix::kServerOk);
}

Reply deleteUser(Exchange& ex)
{
    const auto& r = ex.user();
    const ProjectAccess access = ex.openProject(Need::Manage);
    MemberStore members(ex.db());
    if (!members.remove(access.project.id, r.userArg))
        ex.fail(ombrix::kInvalidUser);
    // An account that belongs to no project any more goes with its last membership.
    if (members.projectsOf(r.userArg).empty())
        AccountStore(ex.db()).remove(r.userArg);
    ex.accept();
    return Reply::result(ombrix::kServerOk);
}

// The caller may change `target`'s settings: their own, or as the administrator or a manager of
// the request's project to which the target belongs.
void requireSelfOrManager(Exchange& ex, const Caller& caller, std::string_view target)
{
    if (caller.admin || caller.userId == target)
        return;
    const ProjectAccess access = ex.openProject(Need::Manage);
    if (!MemberStore(ex.db()).typeOf(access.project.id, target))
        ex.fail(ombrix::kInvalidUser);
}

Reply changePassword(Exchange& ex)
{
    const auto& r = ex.user();
    const Caller caller = ex.authenticate();
    // The administrator's password is a setting of the machine, not the server's to change.
    if (r.userArg == ex.config().admin.userId)
        ex.fail(ombrix::kNotAllowed);
    requireSelfOrManager(ex, caller, r.userArg);
    AccountStore accounts(ex.db());
    if (!accounts.find(r.userArg))
        ex.fail(ombrix::kInvalidUser);
    if (r.passwordArg.empty())
        ex.fail(ombrix::kWrongPassword);
    accounts.setPasswordHash(r.userArg, PasswordHash::make(r.passwordArg));
    ex.accept();
    return Reply::result(ombrix::kServerOk);
}

Reply modifyUserInfo(Exchange& ex)
{
    const auto& r = ex.user();
    const ProjectAccess access = ex.openProject(Need::Read);
    MemberStore members(ex.db());
    const auto type = members.typeOf(access.project.id, r.userArg);
    if (!type)
        ex.fail(ombrix::kInvalidUser);
    // Members change their own name and address; only who manages the project changes a type.
    const bool self = access.caller.userId == r.userArg;
    if (!access.manages() && !(self && r.status == *type))
        ex.fail(ombrix::kNotAllowed);
    if (!usertype::isMemberType(r.status))
        ex.fail(ombrix::kInvalidUserStatus);
    AccountStore accounts(ex.db());
    Account a = *accounts.find(r.userArg);
    a.realName = r.nameArg;
    a.email = r.email;
    a.status = r.status;
    accounts.update(a);
    members.set(access.project.id, r.userArg, r.status);
    ex.accept();
    return Reply::result(ombrix::kServerOk);
}

Reply getOptMail(Exchange& ex)
{
    const auto& r = ex.user();
    ex.authenticate();
    const auto account = AccountStore(ex.db()).find(r.userArg);
    if (!account)
        ex.fail(ombrix::kInvalidUser);
    ex.accept();
    ex.peer().sendInt(account->mailOption);
    return Reply::result(ombrix::kServerOk);
}

Reply setOptMail(Exchange& ex)
{
    const auto& r = ex.user();
    const Caller caller = ex.authenticate();
    requireSelfOrManager(ex, caller, r.userArg);
    AccountStore accounts(ex.db());
    auto account = accounts.find(r.userArg);
    if (!account)
        ex.fail(ombrix::kInvalidUser);
    // The option goes back as an integer that the client reads as a failure when negative.
    if (r.mailOption < 0)
        ex.fail(ombrix::kNotAllowed);
    account->mailOption = r.mailOption;
    accounts.update(*account);
    ex.accept();
    return Reply::result(ombrix::kServerOk);
}

// A user's details (`GetUserInfo`), or the caller's own without a project (`GetAdminInfo`). The
// status is the user's type in the request's project, when it names one.
Reply getUserInfo(Exchange& ex)
{
    const auto& r = ex.user();
    ex.authenticate();
    ombrix::UserRecord user;
    if (r.userArg == ex.config().admin.userId) {
        user.userId = r.userArg;
        user.realName = kAdministratorName;
        user.status = usertype::kAdministrator;
    } else {
        const auto account = AccountStore(ex.db()).find(r.userArg);
        if (!account)
            ex.fail(ombrix::kInvalidUser);
        std::int32_t status = account->status;
        if (!r.project.empty()) {
            const ProjectAccess access = ex.openProject(Need::Read);
            const auto type = MemberStore(ex.db()).typeOf(access.project.id, r.userArg);
            if (!type)
                ex.fail(ombrix::kInvalidUser);
            status = *type;
        }
        user = userRecordOf(*account, status);
    }
    ex.accept();
    ex.peer().sendBlock(ombrix::wire::encode(user));
    return Reply::result(ombrix::kServerOk);
}

// Any client that speaks this protocol is welcome; a version below 1 is not a version.
Reply checkVersion(Exchange& ex)
{
    ex.accept();
    const std::int32_t version = ex.peer().receiveInt();
    return Reply::result(version >= 1 ? ombrix::kServerOk : ombrix::kWrongClient);
}

const Handlers registered{
    { ombrix::command::kLogin, login, Access::Read },
    { ombrix::command::kAdministratorLogin, login, Access::Read },
    { ombrix::command::kListUsers, listUsers, Access::Read },
    { ombrix::command::kAddUser, addUser, Access::Write },
    { ombrix::command::kDeleteUser, deleteUser, Access::Write },
    { ombrix::command::kChangePassword, changePassword, Access::Write },
    { ombrix::command::kModifyUserInfo, modifyUserInfo, Access::Write },
    { ombrix::command::kGetOptMail, getOptMail, Access::Read },
    { ombrix::command::kSetOptMail, setOptMail, Access::Write },
    { ombrix::command::kGetUserInfo, getUserInfo, Access::Read },
    { ombrix::command::kCheckVersion, checkVersion, Access::Read },
};

} // namespace
} // namespace standin
