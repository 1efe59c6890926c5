/*
 * Writes prefixed lines to standard error under a mutex, so lines from several threads do not mix.
 */
#include "standin/network/log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace standin {

void logLine(std::string_view text)
{
    static std::mutex mutex;
    const std::string line = "quorvex-standin: " + std::string(text) + "\n";
    std::lock_guard lock(mutex);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

} // namespace standin
