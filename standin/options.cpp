/*
 * Turns the command line into an Options value in one pass from left to right, where a later
 * option overrides an earlier one. The first argument that fails its check ends the pass with a
 * message and no options. Paths still empty after the pass get their place under the data folder,
 * which comes from the environment.
 */
#include "standin/options.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace standin {

namespace {

template <class T> bool toNumber(std::string_view text, T& out)
{
    // from_chars stops quietly at the first character that doesn't fit, so the end is compared
    // too: "12x" is refused, as is an empty text.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

std::filesystem::path defaultDataFolder()
{
    // A variable that is set but empty counts as unset, here and for HOME below, where the current
    // directory is the last resort.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "dravik";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "dravik";
}

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that needs a value but stands last matches no branch below and ends as an
        // unknown argument.
        const bool hasValue = i + 1 < argc;
        if (arg == "--demo") {
            o.demo = true;
        } else if (arg == "--demo-day" && hasValue) {
            const std::string_view value = argv[++i];
            int year = 0, month = 0, day = 0;
            // The length is tested first, so the indexing and the substr calls stay within the
            // text.
            if (value.size() != 10 || value[4] != '-' || value[7] != '-' || !toNumber(value.substr(0, 4), year)
                || !toNumber(value.substr(5, 2), month) || !toNumber(value.substr(8, 2), day) || year < 1971
                || month < 1 || month > 12 || day < 1 || day > 31) {
                error = "--demo-day wants YYYY-MM-DD";
                return std::nullopt;
            }
            std::tm tm{};
            // std::tm counts years from 1900 and months from 0: 2024-03-15 is stored as 124, 2,
            // 15.
            tm.tm_year = year - 1900;
            tm.tm_mon = month - 1;
            tm.tm_mday = day;
            o.demoDay = tm;
        } else if (arg == "--listen" && hasValue) {
            const std::string_view value = argv[++i];
            const auto colon = value.rfind(':');
            unsigned port = 0;
            // The range is checked before the cast to 16 bits, which would turn 70000 into 4464.
            if (colon == std::string_view::npos || colon == 0 || !toNumber(value.substr(colon + 1), port)
                || port > 65535) {
                error = "--listen wants HOST:PORT";
                return std::nullopt;
            }
            o.host = std::string(value.substr(0, colon));
            o.port = static_cast<std::uint16_t>(port);
        } else if (arg == "--admin-as" && hasValue) {
            const std::string_view value = argv[++i];
            // The last colon splits the value, so a project name may hold colons itself: "A:B:2"
            // gives project "A:B" and type 2.
            const auto colon = value.rfind(':');
            int type = 0;
            if (colon == std::string_view::npos || colon == 0 || !toNumber(value.substr(colon + 1), type)
                || !(type == 1 || type == 2 || type == 3 || type == 8 || type == 9)) {
                error = "--admin-as wants PROJECT:TYPE with TYPE 1, 2, 3, 8 or 9";
                return std::nullopt;
            }
            o.adminAsProject = std::string(value.substr(0, colon));
            o.adminAsType = type;
        } else if (arg == "--db" && hasValue) {
            o.database = argv[++i];
        } else if (arg == "--spool" && hasValue) {
            o.spool = argv[++i];
        } else if (arg == "--timeout" && hasValue) {
            if (!toNumber(std::string_view(argv[++i]), o.timeoutSeconds) || o.timeoutSeconds < 1
                || o.timeoutSeconds > 3600) {
                error = "--timeout wants a number of seconds from 1 to 3600";
                return std::nullopt;
            }
        } else {
            error = "unknown argument: " + std::string(arg);
            return std::nullopt;
        }
    }
    if (o.database.empty())
        o.database = defaultDataFolder() / "standin.sqlite";
    if (o.spool.empty())
        o.spool = defaultDataFolder() / "spool";
    return o;
}

} // namespace standin
