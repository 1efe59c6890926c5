/*
 * Wraps an SQLite connection and its prepared statements. Database::prepare() lends a statement
 * from a cache keyed by SQL text; the caller binds, steps and reads it, and its destructor hands
 * it back through the shared in-use flag. Statement::step() also enforces reading transactions,
 * using the mode that beginReading() or beginWriting() set. SQLite failures in binding, stepping,
 * preparing and exec() go through fail(), which throws StoreError with the connection's latest
 * message.
 */
#include "standin/store/database.h"

#include <sqlite3.h>

namespace standin {

// --- Statement ------------------------------------------------------------------------------------

Statement::Statement(Database& db, sqlite3_stmt* stmt, bool* inUse)
    : m_db(&db)
    , m_stmt(stmt)
    , m_inUse(inUse)
{
    if (m_inUse)
        *m_inUse = true;
}

Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db)
    , m_stmt(other.m_stmt)
    , m_inUse(other.m_inUse)
{
    // The moved-from object must not reset the statement or clear the flag, or the cache could
    // lend it out while the new owner still uses it.
    other.m_stmt = nullptr;
    other.m_inUse = nullptr;
}

Statement::~Statement()
{
    if (!m_stmt)
        return;
    if (m_inUse) {
        // Resetting ends a query left half-read, which would otherwise keep its snapshot open.
        // Bindings survive a reset, so they are cleared too, and the next borrower finds NULL in
        // parameters it doesn't bind.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        *m_inUse = false;
    } else {
        sqlite3_finalize(m_stmt);
    }
}

Statement& Statement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(m_stmt, index + 1, value) != SQLITE_OK)
        m_db->fail("bind");
    return *this;
}

Statement& Statement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's string may be
    // gone before step().
    if (sqlite3_bind_text64(m_stmt, index + 1, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        m_db->fail("bind");
    return *this;
}

Statement& Statement::bindBlob(int index, std::span<const std::uint8_t> bytes)
{
    // A zero-length blob still must not be NULL: the column says "empty", not "missing".
    static const std::uint8_t empty = 0;
    const void* data = bytes.empty() ? static_cast<const void*>(&empty) : bytes.data();
    if (sqlite3_bind_blob64(m_stmt, index + 1, data, bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK)
        m_db->fail("bind");
    return *this;
}

Statement& Statement::bindNull(int index)
{
    if (sqlite3_bind_null(m_stmt, index + 1) != SQLITE_OK)
        m_db->fail("bind");
    return *this;
}

bool Statement::step()
{
    // Checked here rather than through SQLite's own read-only switch, which would make it prepare
    // every cached statement again each time it is turned.
    if (m_db->readOnly() && !sqlite3_stmt_readonly(m_stmt))
        throw WriteNeeded(std::string("a write in a reading transaction: ") + sqlite3_sql(m_stmt));
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db->fail("step");
}

void Statement::run()
{
    while (step()) { }
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

std::string Statement::text(int column) const
{
    // Reading as a blob avoids any text conversion, and taking the length from SQLite keeps
    // embedded NULs. The length is asked for after the pointer, the order SQLite advises. NULL
    // comes back as an empty string; isNull() tells the two apart.
    const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    const int n = sqlite3_column_bytes(m_stmt, column);
    return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

ombrix::Bytes Statement::blob(int column) const
{
    const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_stmt, column));
    const int n = sqlite3_column_bytes(m_stmt, column);
    return p ? ombrix::Bytes(p, p + n) : ombrix::Bytes();
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

// --- Database -------------------------------------------------------------------------------------

Database::Database(sqlite3* handle, int busyTimeoutMs)
    : m_handle(handle)
    , m_busyTimeoutMs(busyTimeoutMs)
{
}

Database::~Database()
{
    // Borrowed statements point into this cache, so none may outlive the Database.
    for (auto& [sql, cached] : m_cache)
        sqlite3_finalize(cached.stmt);
    sqlite3_close_v2(m_handle);
}

std::unique_ptr<Database> Database::open(const std::filesystem::path& file, int busyTimeoutMs)
{
    sqlite3* handle = nullptr;
    // NOMUTEX drops SQLite's own locking of the connection, so callers must keep to one thread at
    // a time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
        std::string why = handle ? sqlite3_errmsg(handle) : "out of memory";
        // SQLite usually gives a handle even when opening fails, and it must be closed. The
        // message belongs to the handle, so it is copied first.
        sqlite3_close_v2(handle);
        throw StoreError("cannot open " + file.string() + ": " + why);
    }
    std::unique_ptr<Database> db(new Database(handle, busyTimeoutMs));
    sqlite3_busy_timeout(handle, busyTimeoutMs);
    sqlite3_extended_result_codes(handle, 1);
    db->exec("PRAGMA journal_mode=WAL");
    // In WAL mode NORMAL keeps every committed request across a killed process; only a power loss
    // could cost the last few.
    db->exec("PRAGMA synchronous=NORMAL");
    // SQLite keeps this setting per connection and ignores the change inside a transaction, so it
    // is made here for every connection opened.
    db->exec("PRAGMA foreign_keys=ON");
    return db;
}

void Database::exec(std::string_view sql)
{
    const std::string text(sql);
    char* message = nullptr;
    if (sqlite3_exec(m_handle, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // fail() takes its text from the connection, so this separate copy can be freed first.
        sqlite3_free(message);
        fail("sql");
    }
}

Statement Database::prepare(std::string_view sql)
{
    std::string key(sql);
    auto found = m_cache.find(key);
    if (found != m_cache.end() && !found->second.inUse)
        return Statement(*this, found->second.stmt, &found->second.inUse);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(
            m_handle, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr)
        != SQLITE_OK)
        fail("prepare");
    // The cached copy is still being stepped further up, for example by a loop that prepares the
    // same SQL again. Sharing it would reset that loop's position, so this one has no flag and is
    // finalized after use.
    if (found != m_cache.end())
        return Statement(*this, stmt, nullptr);
    auto [slot, added] = m_cache.emplace(std::move(key), Cached{ stmt, false });
    // An unordered_map never moves its elements when it grows, so this pointer to the flag stays
    // good as more SQL is cached.
    return Statement(*this, slot->second.stmt, &slot->second.inUse);
}

std::int64_t Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_handle);
}

int Database::changes() const
{
    return sqlite3_changes(m_handle);
}

void Database::beginReading()
{
    m_readOnly = true;
    // A plain BEGIN is deferred: the snapshot is fixed by the first read, not here.
    exec("BEGIN");
}

void Database::beginWriting()
{
    m_readOnly = false;
    exec("BEGIN IMMEDIATE");
}

std::optional<std::string> Database::writeBriefly(
    std::chrono::milliseconds wait, const std::function<void(Database&)>& write)
{
    // Call this outside a transaction: a nested BEGIN fails, and the rollback below would then end
    // the outer one.
    m_readOnly = false;
    sqlite3_busy_timeout(m_handle, static_cast<int>(wait.count()));
    std::optional<std::string> failure;
    try {
        exec("BEGIN IMMEDIATE");
        write(*this);
        commit();
    } catch (const StoreError& e) {
        rollback();
        failure = e.what();
    }
    sqlite3_busy_timeout(m_handle, m_busyTimeoutMs);
    return failure;
}

void Database::commit()
{
    // SQLite rolls back by itself after some errors, such as a full disk, and a COMMIT would then
    // fail for lack of a transaction.
    if (inTransaction())
        exec("COMMIT");
}

void Database::rollback() noexcept
{
    if (!sqlite3_get_autocommit(m_handle))
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Database::inTransaction() const
{
    return !sqlite3_get_autocommit(m_handle);
}

std::string Database::lastError() const
{
    return sqlite3_errmsg(m_handle);
}

void Database::fail(std::string_view what) const
{
    throw StoreError(std::string(what) + ": " + sqlite3_errmsg(m_handle));
}

} // namespace standin
