#include "standin/network/connection.h"

#include <chrono>
#include <string>

#include "serverapi/wire/result_codes.h"
#include "standin/network/exchange.h"
#include "standin/network/log.h"
#include "standin/network/peer.h"
#include "standin/network/server_config.h"
#include "standin/store/database_pool.h"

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
    peer.forgoRepeat();
    try {
        peer.sendInt(code);
        peer.flush();
    } catch (const PeerGone&) {
    }
}

// The longest a write of Exchange::writeLater waits for the write lock.
constexpr std::chrono::milliseconds kLaterWriteWait{ 1000 };

enum class Run {
    Answered, // the request is done, one way or another
    NeedsWriteLock, // it came to write inside a reading transaction: run it again under the lock
};

Run runOnce(const HandlerEntry& entry, const Request& request, Peer& peer, Database& db, const ServerConfig& config,
    bool writing)
{
    Exchange ex(request, peer, db, config);
    try {
        if (writing)
            db.beginWriting();
        else
            db.beginReading();
        const Reply reply = entry.handler(ex);
        db.commit();
        for (const Exchange::LaterWrite& write : ex.laterWrites())
            if (const auto failure = db.writeBriefly(kLaterWriteWait, write))
                logLine("command " + std::to_string(request.command) + ": a later write was dropped: " + *failure);
        if (reply.finalResult)
            peer.sendInt(*reply.finalResult);
        peer.flush();
    } catch (const WriteNeeded& e) {
        db.rollback();
        if (!writing && entry.access == Access::Write)
            return Run::NeedsWriteLock;
        logLine("command " + std::to_string(request.command) + " wrote as a reading command: " + e.what());
        tell(peer, ombrix::kDatabaseError);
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
    return Run::Answered;
}

// A writing request first runs without the write lock, for as long as its client takes to send
// what it sends; when it comes to its first write it starts again from the beginning under the
// lock, on the bytes the client already sent, so the lock is held for the database's work alone and
// a slow client never keeps other writers waiting. The second run repeats the checks on the data as
// they are now.
void runHandler(const HandlerEntry& entry, const Request& request, Peer& peer, Database& db, const ServerConfig& config)
{
    if (entry.access == Access::Write)
        peer.record();
    if (runOnce(entry, request, peer, db, config, false) == Run::Answered)
        return;
    peer.replay(peer.endRecording());
    runOnce(entry, request, peer, db, config, true);
}

} // namespace

void serveConnection(int socket, const ServerConfig& config, DatabasePool& pool)
{
    Peer peer(socket, config.limits);
    try {
        const auto request = readRequest(peer);
        peer.startRequest();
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
