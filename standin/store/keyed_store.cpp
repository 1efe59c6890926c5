/*
 * Keeps byte values under a numeric scope and a text key, for callers that need no table of their
 * own. Each call is one statement in whatever transaction the caller has open, and both put()
 * forms end in the same write.
 */
#include "standin/store/keyed_store.h"

#include "standin/store/database.h"

namespace standin {

std::optional<ombrix::Bytes> KeyedStore::get(std::int64_t scope, std::string_view key)
{
    auto q = m_db.prepare("SELECT data FROM keyed_values WHERE scope = ? AND key = ?");
    q.bind(0, scope).bind(1, key);
    if (!q.step())
        return std::nullopt;
    // A stored empty value comes back as empty bytes, while nullopt means the key is absent.
    return q.blob(0);
}

void KeyedStore::put(std::int64_t scope, std::string_view key, std::span<const std::uint8_t> data)
{
    m_db.prepare("INSERT OR REPLACE INTO keyed_values (scope, key, data) VALUES (?, ?, ?)")
        .bind(0, scope)
        .bind(1, key)
        .bindBlob(2, data)
        .run();
}

void KeyedStore::put(std::int64_t scope, std::string_view key, std::string_view text)
{
    // The text is stored without a NUL, its length being the view's size.
    put(scope, key, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool KeyedStore::erase(std::int64_t scope, std::string_view key)
{
    m_db.prepare("DELETE FROM keyed_values WHERE scope = ? AND key = ?").bind(0, scope).bind(1, key).run();
    return m_db.changes() > 0;
}

std::vector<std::pair<std::string, ombrix::Bytes>> KeyedStore::list(std::int64_t scope, std::string_view prefix)
{
    // Compared as bytes: LIKE would read '%' and '_' in a key as patterns, and substr on a text
    // counts characters.
    auto q = m_db.prepare("SELECT key, data FROM keyed_values WHERE scope = ? "
                          "AND substr(CAST(key AS BLOB), 1, ?) = CAST(? AS BLOB) ORDER BY key");
    // The length bound is in bytes: prefix "a_" binds 2, and matches "a_1" but not "ab1".
    q.bind(0, scope).bind(1, static_cast<std::int64_t>(prefix.size())).bind(2, prefix);
    std::vector<std::pair<std::string, ombrix::Bytes>> out;
    while (q.step())
        out.emplace_back(q.text(0), q.blob(1));
    return out;
}

} // namespace standin
