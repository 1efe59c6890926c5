#pragma once

#include <cstddef>
#include <cstdint>

namespace testsupport {

// The socket work the test relays share: all of it on 127.0.0.1.

// A listening socket on a port of its own; its port goes to port. Throws std::runtime_error, naming
// who, when it cannot listen.
int listenOnLoopback(std::uint16_t& port, const char* who);
// A connection to port, or -1.
int connectToLoopback(std::uint16_t port);
// Every byte, or false; never raises SIGPIPE.
bool sendAll(int fd, const char* data, std::size_t size);

} // namespace testsupport
