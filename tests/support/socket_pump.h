#pragma once

#include <atomic>

namespace testsupport {

// Carries bytes both ways between two connected sockets until both sides have ended (an end on one side
// is passed on as an end of writing to the other) or until stopping is set; closes neither.
void pumpBothWays(int a, int b, const std::atomic<bool>& stopping);

// A connection to the Unix socket at path, or -1.
int connectToUnixSocket(const char* path);

} // namespace testsupport
