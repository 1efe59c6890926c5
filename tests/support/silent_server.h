#pragma once

#include <cstddef>

namespace testsupport {

// A server on 127.0.0.1 and a port of its own that takes connections and never answers, as a server
// that stopped does (the kernel still completes the handshake). No thread of its own: the test takes
// the connections when it wants to see what a client did.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return m_port; }

    // Takes the next connection and reads bytes from it until n have come or the client closed;
    // waits a few seconds at most. Returns the number read (0 when no connection came).
    std::size_t takeRequest(std::size_t n);
    // Whether the client has closed the connection taken last (waits a few seconds at most).
    bool clientClosed();
    // Connections made and not taken yet, without waiting. A client's connect on loopback is in
    // this queue by the time its connect returned.
    int untakenConnections();

private:
    int m_listener = -1;
    int m_connection = -1;
    int m_port = 0;
};

} // namespace testsupport
