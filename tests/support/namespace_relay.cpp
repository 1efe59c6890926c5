// Started inside a network namespace of its own: listens on the namespace's own 127.0.0.1 (port 0),
// carries each connection made there to the Unix socket given, and runs the program given in this
// process, with every argument "{port}" replaced by the port it listens on. The relay itself goes on in
// a child that ends with the program, so the program keeps this process's id, input and output.
//
//   namespace_relay <unix-socket> <program> [arguments...]
#include "tests/support/loopback_socket.h"
#include "tests/support/socket_pump.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

[[noreturn]] void relayForever(int listener, const char* unixSocket)
{
    const std::atomic<bool> stopping{ false };
    for (;;) {
        const int inside = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (inside < 0)
            continue;
        const int outside = testsupport::connectToUnixSocket(unixSocket);
        if (outside < 0) {
            ::close(inside);
            continue;
        }
        std::thread([inside, outside, &stopping] {
            testsupport::pumpBothWays(inside, outside, stopping);
            ::close(inside);
            ::close(outside);
        }).detach();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: namespace_relay <unix-socket> <program> [arguments...]\n");
        return 2;
    }
    std::uint16_t port = 0;
    int listener = -1;
    try {
        listener = testsupport::listenOnLoopback(port, "namespace_relay");
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    const pid_t program = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("namespace_relay: fork");
        return 2;
    }
    if (child == 0) {
        // The relay ends with the program, however the program ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != program)
            ::_exit(0);
        const int nothing = ::open("/dev/null", O_RDWR);
        for (int fd = 0; fd <= 2; ++fd)
            ::dup2(nothing, fd);
        relayForever(listener, argv[1]);
    }
    ::close(listener);
    std::vector<std::string> args(argv + 2, argv + argc);
    for (std::string& a : args)
        if (a == "{port}")
            a = std::to_string(port);
    std::vector<char*> raw;
    for (std::string& a : args)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    ::execv(raw[0], raw.data());
    std::perror("namespace_relay: exec");
    return 127;
}
