/*
 * Serves one request on a client connection: serveConnection reads it, finds its handler, takes a
 * database from the pool and lets runHandler run the handler inside a transaction. Refusals and
 * failures travel as exceptions; those runHandler catches lead to a rollback and, unless the
 * client has gone, a result code sent through tell. A command with no known kind or no handler
 * gets kNotAllowed before a database is taken.
 */
#include "connection.h"

#include <string>

#include "database_pool.h"
#include "exchange.h"
#include "log.h"
#include "peer.h"
#include "server_config.h"
#include "serverapi/wire/result_codes.h"

namespace standin {

namespace {

// Reads what opens a connection. nullopt when the command is outside every range (its record size
// is unknown, so nothing more is read).
std::optional<Request> readRequest(Peer& peer)
{
    Request request;
    peer.receiveExact(request.adapter);
    std::uint8_t head[4];
    peer.receiveExact(head);
    request.command = ombrix::loadBE32(head);
    const auto kind = requestKindOf(request.command);
    if (!kind)
        return std::nullopt;
    request.kind = *kind;
    if (request.kind == RequestKind::Bare)
        return request;
    // The record begins with the command itself, so the four bytes already read go back in front
    // and only the remainder is fetched: a rest of 100 bytes makes a 104-byte record, filled from
    // offset 4.
    ombrix::Bytes record(4 + requestRestSize(request.kind));
    std::copy(std::begin(head), std::end(head), record.begin());
    peer.receiveExact(std::span(record).subspan(4));
    if (request.kind == RequestKind::User)
        request.user = ombrix::wire::decode<ombrix::UserRequestRecord>(record);
    else
        request.report = ombrix::wire::decode<ombrix::ReportRecord>(record);
    return request;
}

// The last word to a client whose request ended early; a client already gone is no matter.
void tell(Peer& peer, std::int32_t code)
{
    // PeerGone is swallowed here because tell also runs inside catch clauses, where a new
    // exception would skip the sibling clauses.
    try {
        peer.sendInt(code);
        peer.flush();
    } catch (const PeerGone&) {
    }
}

void runHandler(const HandlerEntry& entry, const Request& request, Peer& peer, Database& db, const ServerConfig& config)
{
    Exchange ex(request, peer, db, config);
    try {
        db.begin(entry.access == Access::Write);
        const Reply reply = entry.handler(ex);
        // The commit comes before the final result is sent, so a commit that throws gives the
        // client kDatabaseError in place of that result.
        db.commit();
        if (reply.finalResult)
            peer.sendInt(*reply.finalResult);
        peer.flush();
    } catch (const Refusal& r) {
        db.rollback();
        tell(peer, r.code);
    } catch (const OversizedBlock& e) {
        db.rollback();
        logLine("command " + std::to_string(request.command) + ": " + e.what());
        tell(peer, ombrix::kTooLarge);
    } catch (const PeerGone&) {
        db.rollback();
    } catch (const std::exception& e) {
        db.rollback();
        logLine("command " + std::to_string(request.command) + " failed: " + e.what());
        tell(peer, ombrix::kDatabaseError);
    }
}

} // namespace

void serveConnection(int socket, const ServerConfig& config, DatabasePool& pool)
{
    Peer peer(socket, config.limits);
    try {
        const auto request = readRequest(peer);
        if (!request) {
            tell(peer, ombrix::kNotAllowed);
            return;
        }
        const HandlerEntry* entry = Handlers::find(request->command);
        if (!entry) {
            tell(peer, ombrix::kNotAllowed);
            return;
        }
        auto db = pool.acquire();
        runHandler(*entry, *request, peer, *db, config);
    } catch (const PeerGone&) {
        // The client went before its request was whole: nothing was done.
    } catch (const std::exception& e) {
        logLine(std::string("connection failed: ") + e.what());
        tell(peer, ombrix::kDatabaseError);
    }
}

} // namespace standin
