// quorvex-standin: the stand-in for the Quorvex server.

#include <csignal>
#include <ctime>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <thread>

#include <pthread.h>
#include <sys/stat.h>

#include "platform/account/admin_account.h"
#include "platform/file/file_size_signal.h"
#include "standin/admin_as_member.h"
#include "standin/demo/demo_project.h"
#include "standin/network/server.h"
#include "standin/options.h"

namespace {

// A folder the stand-in creates is the user's alone; one that exists already is left as it is.
void makePrivateFolder(const std::filesystem::path& folder)
{
    if (folder.empty() || std::filesystem::exists(folder))
        return;
    makePrivateFolder(folder.parent_path());
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
}

// The moment the demo plan is laid out around: noon of the day asked for, else now.
std::time_t demoNow(const standin::Options& options)
{
    if (!options.demoDay)
        return std::time(nullptr);
    std::tm noon = *options.demoDay;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    return std::mktime(&noon);
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const auto options = standin::parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "quorvex-standin: %s\n%s\n", error.c_str(), standin::kUsage);
        return 2;
    }

    // SIGTERM and SIGINT are taken by one thread that stops the server; every other thread (the
    // ones started below inherit the mask) never sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // A file-size limit fails the database's write, which the client is told of, and the server goes on.
    platform::letWritesFailPastFileSizeLimit();
    // The database holds password hashes and the spool people's mail: whatever the stand-in creates
    // is its user's alone.
    ::umask(077);

    try {
        standin::ServerConfig config;
        config.databaseFile = options->database;
        config.spoolDir = options->spool;
        config.admin = platform::loadAdminAccount();
        config.adminAsProject = options->adminAsProject;
        config.adminAsType = options->adminAsType;
        config.limits.openingTimeout = std::chrono::seconds(options->timeoutSeconds);
        config.limits.requestTimeout = std::chrono::seconds(options->timeoutSeconds);
        config.busyTimeoutMs = 2 * options->timeoutSeconds * 1000;
        makePrivateFolder(options->database.parent_path());
        makePrivateFolder(options->spool);

        standin::Server server(config);
        if (options->demo)
            standin::createDemoProject(config, demoNow(*options));
        standin::enrolAdminAs(config);
        server.bind(options->host, options->port);
        std::printf("listening on %s:%u\n", options->host.c_str(), static_cast<unsigned>(server.port()));
        std::fflush(stdout);

        std::thread signals([&server, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.stop();
        });
        // run() returns after stop(), which the signal thread calls; should run() fail instead, the
        // signal thread is woken so it can be joined.
        struct JoinSignals {
            std::thread& thread;
            bool stillWaiting = true;
            ~JoinSignals()
            {
                if (stillWaiting)
                    pthread_kill(thread.native_handle(), SIGTERM);
                thread.join();
            }
        } joinSignals{ signals };
        server.run();
        joinSignals.stillWaiting = false;
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvex-standin: %s\n", e.what());
        return 1;
    }
}
