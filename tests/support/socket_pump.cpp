#include "tests/support/socket_pump.h"

#include "tests/support/loopback_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace testsupport {

void pumpBothWays(int a, int b, const std::atomic<bool>& stopping)
{
    const int ends[2] = { a, b };
    char buffer[65536];
    // A side that has ended is left out of the poll, which would otherwise report its end at once, again
    // and again.
    pollfd fds[2] = { { a, POLLIN, 0 }, { b, POLLIN, 0 } };
    while ((fds[0].fd >= 0 || fds[1].fd >= 0) && !stopping.load()) {
        if (::poll(fds, 2, 200) < 0)
            return;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const int to = ends[1 - i];
            const ssize_t got = ::recv(ends[i], buffer, sizeof buffer, 0);
            if (got > 0 && sendAll(to, buffer, static_cast<std::size_t>(got)))
                continue;
            if (got != 0) {
                // A broken side breaks the other: nothing more crosses either way.
                ::shutdown(ends[i], SHUT_RDWR);
                ::shutdown(to, SHUT_RDWR);
                return;
            }
            fds[i].fd = -1;
            ::shutdown(to, SHUT_WR);
        }
    }
}

int connectToUnixSocket(const char* path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof addr.sun_path)
        return -1;
    std::strcpy(addr.sun_path, path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace testsupport
