#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/network/handler_table.h"
#include "standin/network/peer.h"
#include "standin/network/request.h"
#include "standin/network/server_config.h"
#include "standin/store/project_store.h"

namespace standin {

class Database;

// A refused request: thrown by Exchange::fail, caught by the connection, which rolls back and sends
// the code as the next integer the client reads (the acknowledgement, or whatever integer the
// client is waiting for after it).
struct Refusal {
    std::int32_t code;
};

// Who sent the request. The administrator is the built-in account of the setting.
struct Caller {
    std::string userId;
    bool admin = false;
};

// A caller admitted to a project, with the user type that rules what they may do there.
struct ProjectAccess {
    Caller caller;
    Project project;
    std::int32_t type = 0; // 16 for the administrator, else the member's type

    bool manages() const; // administrator or project manager
    bool leads() const; // ... or project leader
};

// What a request needs of the project it names.
enum class Need {
    Read, // any member (the administrator always)
    Write, // any member, unless the project's lock flag is set (then only those who lead it)
    Lead, // administrator, project manager or project leader
    Manage, // administrator or project manager
};

// One request as a handler sees it: the decoded request record, the client (Peer), the database
// inside the request's transaction, and the checks most handlers start with.
class Exchange {
public:
    Exchange(const Request& request, Peer& peer, Database& db, const ServerConfig& config);

    std::int32_t command() const { return m_request.command; }
    RequestKind kind() const { return m_request.kind; }
    const Request& request() const { return m_request; }
    // The record of a 2000-range or 3000-range command; asking for the other kind is a programming
    // error and ends the request with the database error code.
    const ombrix::UserRequestRecord& user() const;
    const ombrix::ReportRecord& report() const;

    Peer& peer() { return m_peer; }
    Database& db() { return m_db; }
    const ServerConfig& config() const { return m_config; }
    // Seconds since 1970, read once per request.
    std::int32_t now() const { return m_now; }

    // The acknowledgement that lets the client go on with the exchange.
    void accept();
    bool accepted() const { return m_accepted; }
    // Ends the request: nothing it did is kept, the client reads `code` next, the connection closes.
    [[noreturn]] void fail(std::int32_t code);

    // A small write that must never hold up or fail the request it belongs to (a login's time
    // stamp): it runs once the request's own transaction has ended, before the final result goes
    // out, in a short transaction of its own. A database that stays busy costs the write (logged),
    // not the request.
    using LaterWrite = std::function<void(Database&)>;
    void writeLater(LaterWrite write);
    const std::vector<LaterWrite>& laterWrites() const { return m_laterWrites; }

    // For an exchange that answers piece by piece and waits for its client between the pieces: what
    // the request wrote so far is made permanent and the write lock let go while `wait` runs (a
    // receive), and taken again after it. Outside a writing transaction it only runs `wait`.
    void releaseLockWhile(const std::function<void()>& wait);

    // The request's own fields: the project at 4 and the caller's user id and password (124 and 139
    // in a user request, 538 and 553 in a report request).
    const std::string& projectField() const;
    const std::string& callerId() const;
    const std::string& callerPassword() const;

    // The caller's credentials checked (kAuthenticationFailed).
    Caller authenticate();
    // Whether these credentials are the administrator's.
    bool isAdministrator(std::string_view userId, std::string_view password) const;

    // The caller admitted to the project the request names, or to `code`: the project must exist
    // (kProjectNotFound) and not be deleted (kProjectDeleted); the caller must belong to it
    // (kNoAccess) and have what `need` asks (kNotAllowed, or kProjectReadOnly for a write to a locked
    // project); then every registered project guard has its say.
    ProjectAccess openProject(Need need);
    ProjectAccess openProject(Need need, std::string_view code);
    // As openProject, for a caller already authenticated.
    ProjectAccess admit(const Caller& caller, const Project& project, Need need);

private:
    const Request& m_request;
    Peer& m_peer;
    Database& m_db;
    const ServerConfig& m_config;
    std::int32_t m_now;
    bool m_accepted = false;
    std::vector<LaterWrite> m_laterWrites;
};

// A check that every request naming a project passes once the caller is admitted: nullopt lets the
// request go on, a code refuses it. A family that adds a project-wide rule (the update lock)
// registers one with a file-scope object:
//
//     const standin::ProjectGuard guard{[](standin::Exchange& ex, const standin::ProjectAccess& a)
//                                           -> std::optional<std::int32_t> { ... }};
class ProjectGuard {
public:
    using Check = std::optional<std::int32_t> (*)(Exchange&, const ProjectAccess&);
    explicit ProjectGuard(Check check);

    static std::optional<std::int32_t> runAll(Exchange& ex, const ProjectAccess& access);
};

} // namespace standin
