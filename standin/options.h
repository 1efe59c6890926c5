#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <ctime>

namespace standin {

// quorvex-standin [--listen HOST:PORT] [--db FILE] [--spool DIR] [--timeout SECONDS] [--demo]
//                 [--demo-day YYYY-MM-DD] [--admin-as PROJECT:TYPE]
struct Options {
    std::string host = "127.0.0.1";
    std::uint16_t port = 6900;
    std::filesystem::path database; // default: <data folder>/dravik/standin.sqlite
    std::filesystem::path spool; // default: <data folder>/dravik/spool
    int timeoutSeconds = 30; // a client's time to send its request, and again to finish its exchange
    bool demo = false;
    // --demo-day: the demo plan is laid out as on that day (its year, month and day), not today, so
    // that its dates fall where a test needs them.
    std::optional<std::tm> demoDay;
    // --admin-as PROJECT:TYPE: in that project the administrator account is answered, and treated,
    // as a member of that user type (1, 2, 3, 8 or 9), so each role can be tried with one account.
    std::string adminAsProject;
    std::int32_t adminAsType = 0;
};

// nullopt with a message in `error` when the command line is not understood.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);

// $XDG_DATA_HOME/dravik, else ~/.local/share/dravik.
std::filesystem::path defaultDataFolder();

inline constexpr const char* kUsage
    = "usage: quorvex-standin [--listen 127.0.0.1:6900] [--db FILE] [--spool DIR] [--timeout SECONDS] [--demo]"
      " [--demo-day YYYY-MM-DD] [--admin-as PROJECT:TYPE]";

} // namespace standin
