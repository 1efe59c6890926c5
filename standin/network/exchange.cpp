/*
 * Gives a handler its view of one request and decides what the caller may do. openProject runs a
 * chain: authenticate checks the credentials, the project is looked up, and admit settles the user
 * type, tests the need and runs the registered guards. A step that refuses calls fail, which
 * throws, so the code after a check can rely on it having passed. An Exchange only refers to the
 * request, client, database and configuration, which must outlive it.
 */
#include "standin/network/exchange.h"

#include <ctime>
#include <vector>

#include "serverapi/wire/result_codes.h"
#include "standin/store/account_store.h"
#include "standin/store/database.h"
#include "standin/store/member_store.h"
#include "standin/store/password_hash.h"

namespace standin {

namespace {

// Passwords travel in 15-byte fields, so a longer administrator password arrives cut to 15.
constexpr std::size_t kPasswordField = 15;

// The list is built on first use, so a file-scope ProjectGuard can register whichever file is
// initialised first.
std::vector<ProjectGuard::Check>& guards()
{
    static std::vector<ProjectGuard::Check> registered;
    return registered;
}

} // namespace

bool ProjectAccess::manages() const
{
    return type == usertype::kAdministrator || type == usertype::kManager;
}

bool ProjectAccess::leads() const
{
    return manages() || type == usertype::kLeader;
}

Exchange::Exchange(const Request& request, Peer& peer, Database& db, const ServerConfig& config)
    : m_request(request)
    , m_peer(peer)
    , m_db(db)
    , m_config(config)
    , m_now(static_cast<std::int32_t>(std::time(nullptr)))
{
}

const ombrix::UserRequestRecord& Exchange::user() const
{
    if (m_request.kind != RequestKind::User)
        throw StoreError("handler read a user request record of a command that has none");
    return m_request.user;
}

const ombrix::ReportRecord& Exchange::report() const
{
    if (m_request.kind != RequestKind::Report)
        throw StoreError("handler read a report record of a command that has none");
    return m_request.report;
}

void Exchange::accept()
{
    // sendInt only queues the code; it reaches the client at the next flush, which a receive from
    // the socket does first.
    m_peer.sendInt(ombrix::kAccepted);
    m_accepted = true;
}

void Exchange::fail(std::int32_t code)
{
    throw Refusal{ code };
}

void Exchange::writeLater(LaterWrite write)
{
    // Each run of a request has its own Exchange, so writes queued in a run that is rolled back
    // are dropped with it and not done twice.
    m_laterWrites.push_back(std::move(write));
}

void Exchange::releaseLockWhile(const std::function<void()>& wait)
{
    if (!m_db.writing()) {
        wait();
        return;
    }
    // After this commit a later fail undoes only what follows the wait. Other writers may get in
    // meanwhile, so data read before the wait has to be read again. If wait throws, the lock is
    // not taken again.
    m_db.commit();
    wait();
    m_db.beginWriting();
}

const std::string& Exchange::projectField() const
{
    // A reference is returned, so a bare request needs an empty string that outlives the call.
    static const std::string none;
    switch (m_request.kind) {
    case RequestKind::User:
        return m_request.user.project;
    case RequestKind::Report:
        return m_request.report.project;
    case RequestKind::Bare:
        break;
    }
    return none;
}

const std::string& Exchange::callerId() const
{
    static const std::string none;
    switch (m_request.kind) {
    case RequestKind::User:
        return m_request.user.userId;
    case RequestKind::Report:
        return m_request.report.userId;
    case RequestKind::Bare:
        break;
    }
    return none;
}

const std::string& Exchange::callerPassword() const
{
    static const std::string none;
    switch (m_request.kind) {
    case RequestKind::User:
        return m_request.user.password;
    case RequestKind::Report:
        return m_request.report.password;
    case RequestKind::Bare:
        break;
    }
    return none;
}

bool Exchange::isAdministrator(std::string_view userId, std::string_view password) const
{
    const platform::AdminAccount& admin = m_config.admin;
    // With no administrator id set nobody is the administrator; without this test an empty id in a
    // request would equal it. The id is cut to 15 bytes as the password is.
    if (admin.userId.empty() || userId != std::string_view(admin.userId).substr(0, kPasswordField))
        return false;
    return PasswordHash::sameSecret(password, std::string_view(admin.password).substr(0, kPasswordField));
}

Caller Exchange::authenticate()
{
    const std::string& id = callerId();
    const std::string& password = callerPassword();
    // Tried before the account store, so the administrator needs no stored account.
    if (isAdministrator(id, password))
        return Caller{ id, true };
    if (id.empty())
        fail(ombrix::kAuthenticationFailed);
    // An unknown id and a wrong password give the same code, so the answer does not tell which ids
    // exist.
    const auto account = AccountStore(m_db).find(id);
    if (!account || !PasswordHash::verify(account->passwordHash, password))
        fail(ombrix::kAuthenticationFailed);
    return Caller{ id, false };
}

ProjectAccess Exchange::openProject(Need need)
{
    return openProject(need, projectField());
}

ProjectAccess Exchange::openProject(Need need, std::string_view code)
{
    // Credentials come first: a caller who fails them learns nothing about whether the project
    // exists.
    const Caller caller = authenticate();
    const auto project = ProjectStore(m_db).find(code);
    if (!project || code.empty())
        fail(ombrix::kProjectNotFound);
    return admit(caller, *project, need);
}

ProjectAccess Exchange::admit(const Caller& caller, const Project& project, Need need)
{
    // Applies to the administrator as well, whose type is settled only below.
    if (project.deleted)
        fail(ombrix::kProjectDeleted);
    ProjectAccess access{ caller, project, usertype::kAdministrator };
    // An adminAsType of 0 turns this off. Otherwise the administrator has that type in this one
    // project, and the need and the guards judge by it, while caller.admin stays true.
    if (caller.admin && m_config.adminAsType != 0 && project.code == m_config.adminAsProject) {
        access.type = m_config.adminAsType;
    } else if (!caller.admin) {
        const auto type = MemberStore(m_db).typeOf(project.id, caller.userId);
        if (!type)
            fail(ombrix::kNoAccess);
        access.type = *type;
    }
    // The lock is tested for Write alone: Lead and Manage already demand a type that leads()
    // accepts, and such a caller may write to a locked project.
    switch (need) {
    case Need::Read:
        break;
    case Need::Write:
        if (project.locked && !access.leads())
            fail(ombrix::kProjectReadOnly);
        break;
    case Need::Lead:
        if (!access.leads())
            fail(ombrix::kNotAllowed);
        break;
    case Need::Manage:
        if (!access.manages())
            fail(ombrix::kNotAllowed);
        break;
    }
    // Guards run last, so they see the final type and only callers who passed everything else.
    if (const auto refused = ProjectGuard::runAll(*this, access))
        fail(*refused);
    return access;
}

ProjectGuard::ProjectGuard(Check check)
{
    guards().push_back(check);
}

std::optional<std::int32_t> ProjectGuard::runAll(Exchange& ex, const ProjectAccess& access)
{
    // The first refusal wins. Guards from different files have no fixed order, so none may count
    // on another having run.
    for (const Check check : guards())
        if (auto refused = check(ex, access))
            return refused;
    return std::nullopt;
}

} // namespace standin
