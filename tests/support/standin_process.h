#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace testsupport {

// The built quorvex-standin, started for one test on 127.0.0.1 port 0 with a database and a mail
// spool of its own in a temporary folder. The administrator account comes from the environment
// (DRAVIK_ADMIN_ACCOUNT, see TempAdminAccount), as for the real stand-in.
class StandinProcess {
public:
    struct Options {
        bool demo = false;
        std::string demoDay; // YYYY-MM-DD for --demo-day; empty: the demo is laid out around today
        int timeoutSeconds = 0; // a client's longest silence; 0 keeps the stand-in's default
        std::filesystem::path database; // empty: a fresh file in the temporary folder
        std::string adminAs; // PROJECT:TYPE for --admin-as; empty: the administrator is type 16 everywhere
    };

    StandinProcess();
    explicit StandinProcess(Options options);
    // Stops the process when it still runs.
    ~StandinProcess();
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    // The port it listens on (TCP and UDP); a new one after every start.
    std::uint16_t port() const { return m_port; }
    std::string host() const { return "127.0.0.1"; }
    const std::filesystem::path& databaseFile() const { return m_database; }
    // PRAGMA integrity_check of its database, read beside the running server or after it was killed
    // (opened for writing, so a crash's journal can be rolled back first).
    std::string integrityCheck() const;
    const std::filesystem::path& spoolDir() const { return m_spool; }
    bool running() const { return m_pid > 0; }
    // Its process id while it runs (-1 otherwise), for a benchmark that reads the server's own CPU time.
    pid_t pid() const { return m_pid; }

    // SIGTERM, then waits for the end (SIGKILL after ten seconds). Returns the exit status as
    // waitpid reports it, or -1 when it wasn't running.
    int stop();
    // SIGKILL: the process ends at once, in the middle of whatever it does.
    void kill();
    // SIGSTOP: the server stops answering, its port still open (the kernel still takes connections
    // into the backlog). resume() (SIGCONT) lets it go on; stop() ends a paused one too.
    void pause();
    void resume();
    // Starts it again on the same database and spool.
    void start();

    // The stand-in's path in the build tree.
    static std::filesystem::path executable();

private:
    int waitForEnd(int seconds);

    Options m_options;
    TempDir m_dir;
    std::filesystem::path m_database;
    std::filesystem::path m_spool;
    pid_t m_pid = -1;
    std::uint16_t m_port = 0;
};

} // namespace testsupport
