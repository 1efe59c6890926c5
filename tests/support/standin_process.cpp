#include "standin_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

constexpr int kStartSeconds = 20;

// The first line the stand-in prints once it listens: "listening on 127.0.0.1:<port>".
std::string readFirstLine(int fd, int seconds)
{
    std::string line;
    // One deadline for the whole line: the time left is worked out anew on each turn, so output
    // that trickles in can't stretch it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (line.find('\n') == std::string::npos) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw std::runtime_error("quorvex-standin did not say where it listens");
        pollfd p{ fd, POLLIN, 0 };
        // A timeout or an interrupted poll goes back to the top, where the deadline decides.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // The pipe shows its end here because start() closed its own copy of the write end; with
        // that open, a child that died early would go unnoticed until the deadline.
        if (n <= 0)
            throw std::runtime_error("quorvex-standin ended before it listened");
        line.append(buffer, static_cast<std::size_t>(n));
    }
    return line.substr(0, line.find('\n'));
}

} // namespace

std::filesystem::path StandinProcess::executable()
{
    return QUORVEX_STANDIN_PATH;
}

StandinProcess::StandinProcess()
    : StandinProcess(Options{})
{
}

// m_options and m_dir are declared before the two paths, so both are ready when the paths are made
// from them.
StandinProcess::StandinProcess(Options options)
    : m_options(std::move(options))
    , m_database(m_options.database.empty() ? m_dir.file("standin.sqlite") : m_options.database)
    , m_spool(m_dir.file("spool"))
{
    start();
}

StandinProcess::~StandinProcess()
{
    if (running())
        stop();
}

void StandinProcess::start()
{
    if (running())
        throw std::logic_error("quorvex-standin runs already");
    std::vector<std::string> args{ executable().string(), "--listen", "127.0.0.1:0", "--db", m_database.string(),
        "--spool", m_spool.string() };
    if (m_options.demo)
        args.push_back("--demo");
    if (!m_options.demoDay.empty()) {
        args.push_back("--demo-day");
        args.push_back(m_options.demoDay);
    }
    if (!m_options.adminAs.empty()) {
        args.push_back("--admin-as");
        args.push_back(m_options.adminAs);
    }
    if (m_options.timeoutSeconds > 0) {
        args.push_back("--timeout");
        args.push_back(std::to_string(m_options.timeoutSeconds));
    }
    // argv points into the strings of args, so args must stay unchanged until the spawn. The
    // closing null pointer marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that adddup2 makes as its
    // standard output doesn't inherit the flag.
    if (::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // posix_spawn returns the error number itself, so the message is made from rc and not from
    // errno.
    if (rc != 0) {
        ::close(out[0]);
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(rc));
    }
    // Set before the first line is read, so that kill() below has a process to end when the
    // reading fails.
    m_pid = pid;
    try {
        const std::string line = readFirstLine(out[0], kStartSeconds);
        ::close(out[0]);
        const auto colon = line.rfind(':');
        if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos)
            throw std::runtime_error("unexpected first line from quorvex-standin: " + line);
        m_port = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
    } catch (...) {
        ::close(out[0]);
        // When the constructor called start(), no destructor runs after the throw, so the child
        // has to be ended and reaped here.
        kill();
        throw;
    }
}

// Asks every 10 ms whether the child has ended. On a timeout it returns -1 and keeps m_pid, so
// callers tell that case by running(). A waitpid error other than EINTR counts as an end too.
int StandinProcess::waitForEnd(int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid || (done < 0 && errno != EINTR)) {
            m_pid = -1;
            return status;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A paused process acts on SIGTERM only once it goes on, hence the SIGCONT sent after it.
int StandinProcess::stop()
{
    if (!running())
        return -1;
    ::kill(m_pid, SIGTERM);
    ::kill(m_pid, SIGCONT);
    const int status = waitForEnd(10);
    if (running()) {
        kill();
        return -1;
    }
    return status;
}

void StandinProcess::kill()
{
    // Like the other methods that send signals, this one checks first: m_pid is -1 when nothing
    // runs, and kill(-1, ...) would signal every process the user may signal. The system call
    // needs its "::" here, as the bare name means this method.
    if (!running())
        return;
    ::kill(m_pid, SIGKILL);
    waitForEnd(10);
}

void StandinProcess::pause()
{
    if (running())
        ::kill(m_pid, SIGSTOP);
}

void StandinProcess::resume()
{
    if (running())
        ::kill(m_pid, SIGCONT);
}

std::string StandinProcess::integrityCheck() const
{
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database that would
    // pass the check.
    if (sqlite3_open_v2(m_database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle that has to be closed; closing null does
        // nothing.
        sqlite3_close(db);
        return "cannot open the database";
    }
    // A running server may hold a lock; wait up to ten seconds for it.
    sqlite3_busy_timeout(db, 10'000);
    std::string answer;
    sqlite3_stmt* stmt = nullptr;
    // A sound database answers with the single row "ok"; otherwise the rows describe the problems
    // and are joined into one string.
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            answer += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    } else {
        answer = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return answer;
}

} // namespace testsupport
