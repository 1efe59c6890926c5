/*
 * Keeps one map from command code to handler entry, filled as Handlers objects are constructed and
 * read through find.
 */
#include "standin/network/handler_table.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace standin {

namespace {

// Built on first use, so registration works in any order of static initialisation.
std::map<std::int32_t, HandlerEntry>& table()
{
    static std::map<std::int32_t, HandlerEntry> entries;
    return entries;
}

} // namespace

Handlers::Handlers(std::initializer_list<HandlerEntry> entries)
{
    for (const HandlerEntry& e : entries) {
        // emplace keeps the existing entry and reports false for a duplicate.
        if (!table().emplace(e.command, e).second) {
            std::fprintf(stderr, "quorvex-standin: command %d has two handlers\n", static_cast<int>(e.command));
            std::abort();
        }
    }
}

const HandlerEntry* Handlers::find(std::int32_t command)
{
    const auto found = table().find(command);
    return found == table().end() ? nullptr : &found->second;
}

} // namespace standin
