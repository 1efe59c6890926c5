#pragma once

namespace standin {

class DatabasePool;
struct ServerConfig;

// Serves the one request of a client connection from its first byte to the end, then returns; the
// caller closes the socket. A request is read whole (adapter address, command code, the record of
// its kind) within the opening's deadline, dispatched to its handler inside one SQLite transaction,
// committed only when the handler came through, and answered with its final result after the
// commit. A client that fails, stalls or sends what the stand-in will not take leaves the database
// as it was, and holds no lock while it takes its time.
void serveConnection(int socket, const ServerConfig& config, DatabasePool& pool);

} // namespace standin
