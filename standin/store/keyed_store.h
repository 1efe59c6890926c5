#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "serverapi/wire/bytes.h"

namespace standin {

class Database;

// Small named values: settings blocks, texts and files that a command keeps whole. A value belongs
// to a project (scope = the project's row id) or to the whole server (kServerScope). Keys are the
// handlers' own, e.g. "task-settings" or "signature/<user id>"; a project's values go with it when
// it is removed.
class KeyedStore {
public:
    static constexpr std::int64_t kServerScope = 0;

    explicit KeyedStore(Database& db)
        : m_db(db)
    {
    }

    std::optional<ombrix::Bytes> get(std::int64_t scope, std::string_view key);
    void put(std::int64_t scope, std::string_view key, std::span<const std::uint8_t> data);
    void put(std::int64_t scope, std::string_view key, std::string_view text);
    bool erase(std::int64_t scope, std::string_view key);
    // The keys that start with prefix, in key order, with their values.
    std::vector<std::pair<std::string, ombrix::Bytes>> list(std::int64_t scope, std::string_view prefix);

private:
    Database& m_db;
};

} // namespace standin
