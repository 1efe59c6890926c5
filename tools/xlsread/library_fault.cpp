#include "tools/xlsread/library_fault.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace dravik::xlsread {

namespace {

constexpr int kSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };

// Written before the handler can run and only read in it.
volatile std::sig_atomic_t g_armed = 0;
char g_answer[512];
std::size_t g_answerSize = 0;
int g_exitCode = 1;

// A fault from a stack the library ran out of still needs a stack to answer from.
alignas(16) char g_faultStack[1 << 16];

// Only calls that are safe in a signal handler and that the confinement lets through: a write of
// the answer to the output the reader answers on, and the end of the process.
void answerAndEnd(int)
{
    // Disarmed: the handler is gone (SA_RESETHAND), so the fault, met again, ends the reader as a
    // crash does.
    if (!g_armed)
        return;
    std::size_t written = 0;
    while (written < g_answerSize) {
        const ssize_t n = ::write(STDOUT_FILENO, g_answer + written, g_answerSize - written);
        if (n <= 0)
            break;
        written += std::size_t(n);
    }
    ::_exit(g_exitCode);
}

} // namespace

void LibraryFault::arm(const QByteArray& answer, int exitCode)
{
    g_answerSize = std::min(std::size_t(answer.size()), sizeof g_answer);
    std::memcpy(g_answer, answer.constData(), g_answerSize);
    g_exitCode = exitCode;
    stack_t stack{};
    stack.ss_sp = g_faultStack;
    stack.ss_size = sizeof g_faultStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action { };
    action.sa_handler = answerAndEnd;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
    g_armed = 1;
}

void LibraryFault::disarm()
{
    // The confined reader may not change its handlers: the handler stands down by itself.
    g_armed = 0;
}

} // namespace dravik::xlsread
