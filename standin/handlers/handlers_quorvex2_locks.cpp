// The update lock a user can hold on a project, and new passwords on request.
//
// While one user holds a project's update lock, every other caller's request on that project is
// refused as locked by another user, reads included, so nobody works from data that is about to
// change. Logging in, asking who holds the lock and releasing it stay open to everyone.

#include <sodium.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "serverapi/wire/command_codes.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/text_fields.h"
#include "standin/network/exchange.h"
#include "standin/store/account_store.h"
#include "standin/store/database.h"
#include "standin/store/member_store.h"
#include "standin/store/password_hash.h"
#include "standin/store/project_store.h"
#include "standin/store/schema.h"

namespace standin {
namespace {

// The lock status reply: the holder's id and the machine in fixed fields.
constexpr std::size_t kHolderField = 15;
constexpr std::size_t kMachineField = 256;

constexpr std::size_t kNewPasswordLength = 10;

const SchemaPart schema{ "quorvex2_locks", R"sql(
CREATE TABLE IF NOT EXISTS update_locks (
    project_id INTEGER PRIMARY KEY REFERENCES projects(id) ON DELETE CASCADE,
    holder     TEXT NOT NULL,
    machine    TEXT NOT NULL,
    taken      INTEGER NOT NULL
);
)sql" };

struct UpdateLock {
    std::string holder;
    std::string machine;
    std::int32_t taken = 0;
};

std::optional<UpdateLock> lockOf(Database& db, std::int64_t projectId)
{
    auto q = db.prepare("SELECT holder, machine, taken FROM update_locks WHERE project_id = ?");
    q.bind(0, projectId);
    if (!q.step())
        return std::nullopt;
    return UpdateLock{ q.text(0), q.text(1), static_cast<std::int32_t>(q.integer(2)) };
}

bool exempt(std::int32_t command)
{
    return command == ombrix::command::kLogin || command == ombrix::command::kAdministratorLogin
        || command == ombrix::command::kUnlockUserUpdate || command == ombrix::command::kGetLockStatus;
}

const ProjectGuard guard{ [](Exchange& ex, const ProjectAccess& access) -> std::optional<std::int32_t> {
    if (exempt(ex.command()))
        return std::nullopt;
    const auto lock = lockOf(ex.db(), access.project.id);
    if (lock && lock->holder != access.caller.userId)
        return ombrix::kProjectLocked;
    return std::nullopt;
} };

// The client's machine as the stand-in knows it: the adapter address that opens every connection.
std::string machineOf(const Request& request)
{
    char text[18];
    const auto& a = request.adapter;
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
    return text;
}

// Taking the lock again refreshes its time and machine.
Reply lockUserUpdate(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    ex.db()
        .prepare("INSERT OR REPLACE INTO update_locks (project_id, holder, machine, taken) VALUES (?, ?, ?, ?)")
        .bind(0, access.project.id)
        .bind(1, access.caller.userId)
        .bind(2, machineOf(ex.request()))
        .bind(3, static_cast<std::int64_t>(ex.now()))
        .run();
    ex.accept();
    return Reply::result(ombrix::kServerOk);
}

// The holder releases the lock; the administrator and the project's managers may release one that
// was left behind.
Reply unlockUserUpdate(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    const auto lock = lockOf(ex.db(), access.project.id);
    if (!lock)
        ex.fail(ombrix::kProjectNotLocked);
    if (lock->holder != access.caller.userId && !access.manages())
        ex.fail(ombrix::kProjectLocked);
    ex.db().prepare("DELETE FROM update_locks WHERE project_id = ?").bind(0, access.project.id).run();
    ex.accept();
    return Reply::result(ombrix::kServerOk);
}

// A flag of 1, the holder, the time the lock was taken (in the client's byte order, as the client
// reads it) and the machine; or a flag of 0 alone.
Reply getLockStatus(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    const auto lock = lockOf(ex.db(), access.project.id);
    ex.accept();
    if (!lock) {
        ex.peer().sendInt(0);
        return Reply::none();
    }
    ombrix::Bytes holder(kHolderField);
    ombrix::copyFixed(holder, lock->holder);
    ombrix::Bytes machine(kMachineField);
    ombrix::copyFixed(machine, lock->machine);
    ex.peer().sendInt(1);
    ex.peer().sendBlock(holder);
    ex.peer().sendIntLE(lock->taken);
    ex.peer().sendBlock(machine);
    return Reply::result(ombrix::kServerOk);
}

std::string randomPassword()
{
    static constexpr char kAlphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    if (sodium_init() < 0)
        throw StoreError("no source of random numbers");
    std::string password;
    for (std::size_t i = 0; i < kNewPasswordLength; ++i)
        password += kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)];
    return password;
}

// The mail that tells the user their new password, as a file in the spool (readable only by the
// stand-in's user). Written before the new password is kept: a mail that can't be written leaves
// the old password in force.
void spoolNewPasswordMail(Exchange& ex, const Account& account, std::string_view project, std::string_view password)
{
    namespace fs = std::filesystem;
    const fs::path dir = ex.config().spoolDir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string text = "To: " + account.email + "\nSubject: New password for " + account.userId
        + "\n\nProject: " + std::string(project) + "\nUser id: " + account.userId
        + "\nYour new password: " + std::string(password) + "\n";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path file = dir
            / ("new-password-" + std::to_string(ex.now()) + "-" + std::to_string(::getpid()) + "-"
                + std::to_string(randombytes_random()) + ".txt");
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        const bool closed = ::close(fd) == 0;
        if (written && closed)
            return;
        fs::remove(file, ec);
        break;
    }
    throw StoreError("cannot write the new-password mail into the spool");
}

// The request carries no password: anyone may ask, and the new password goes only to the address
// the account has, never back over the connection.
Reply generateNewPassword(Exchange& ex)
{
    const auto& r = ex.user();
    const auto project = ProjectStore(ex.db()).find(r.project);
    if (!project || r.project.empty())
        ex.fail(ombrix::kProjectNotFound);
    if (project->deleted)
        ex.fail(ombrix::kProjectDeleted);
    // The administrator's password is a setting of the machine, not the server's to change.
    if (r.userArg == ex.config().admin.userId)
        ex.fail(ombrix::kNotAllowed);
    const auto account = AccountStore(ex.db()).find(r.userArg);
    if (!account || !MemberStore(ex.db()).typeOf(project->id, r.userArg))
        ex.fail(ombrix::kInvalidUser);
    // Without an address the new password could reach nobody and the user would be locked out.
    if (account->email.empty())
        ex.fail(ombrix::kNotAllowed);
    // The mail goes out after the write: a request may run again from its start once it comes to
    // write, and must not leave a mail behind from the run that was dropped.
    const std::string password = randomPassword();
    AccountStore(ex.db()).setPasswordHash(account->userId, PasswordHash::make(password));
    spoolNewPasswordMail(ex, *account, project->code, password);
    ex.accept();
    return Reply::result(ombrix::kServerOk);
}

const Handlers registered{
    { ombrix::command::kLockUserUpdate, lockUserUpdate, Access::Write },
    { ombrix::command::kUnlockUserUpdate, unlockUserUpdate, Access::Write },
    { ombrix::command::kGetLockStatus, getLockStatus, Access::Read },
    { ombrix::command::kGenerateNewPassword, generateNewPassword, Access::Write },
};

} // namespace
} // namespace standin
