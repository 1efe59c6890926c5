#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "serverapi/wire/bytes.h"

struct sqlite3;
struct sqlite3_stmt;

namespace standin {

// A failure of the database itself; the request is rolled back and answered with the server's
// database error.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A statement that would write, run inside a transaction opened for reading only: the request has
// to start again under the write lock.
class WriteNeeded : public StoreError {
public:
    using StoreError::StoreError;
};

class Database;

// One prepared statement, borrowed from its database's cache and reset when it goes. Parameters and
// columns count from 0 here (SQLite counts parameters from 1). Texts are stored byte for byte: the
// wire's Windows-1252 texts go in and come out unchanged.
class Statement {
public:
    // A cached statement is reset and handed back to the cache when it goes; an uncached one (the
    // same SQL already in use further up the stack) is finalized.
    Statement(Database& db, sqlite3_stmt* stmt, bool* inUse);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
    Statement& bindBlob(int index, std::span<const std::uint8_t> bytes);
    Statement& bindNull(int index);

    // True while a row is there to read.
    bool step();
    // Runs a statement that returns no rows.
    void run();

    std::int64_t integer(int column) const;
    std::string text(int column) const;
    ombrix::Bytes blob(int column) const;
    bool isNull(int column) const;

private:
    Database* m_db;
    sqlite3_stmt* m_stmt;
    bool* m_inUse; // the cache's flag, or null for an uncached statement
};

// One connection to the stand-in's SQLite file: WAL journal, a busy time-out, foreign keys on, and a
// cache of prepared statements. One thread uses a connection at a time.
class Database {
public:
    // Opens (creating when missing) the file; applies the connection settings but not the schema.
    static std::unique_ptr<Database> open(const std::filesystem::path& file, int busyTimeoutMs);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(std::string_view sql);
    Statement prepare(std::string_view sql);

    std::int64_t lastInsertId() const;
    int changes() const;

    // Transactions. A reading one takes no lock and sees one snapshot; the first statement in it
    // that would write throws WriteNeeded instead. A writing one takes the write lock at its start
    // (IMMEDIATE), so two requests never interleave their writes and no request fails half-way on
    // a busy database; it waits for the lock at most the busy time-out.
    void beginReading();
    void beginWriting();
    // Nothing to do outside a transaction.
    void commit();
    void rollback() noexcept;
    bool inTransaction() const;
    bool writing() const { return inTransaction() && !m_readOnly; }
    // Inside a reading transaction: statements that would write are refused.
    bool readOnly() const { return inTransaction() && m_readOnly; }

    // One short transaction of its own that waits for the write lock at most `wait`, for a write
    // that must never hold up the request it belongs to. nullopt once written; otherwise (the lock
    // stayed taken, or the write failed) it is rolled back and the reason comes back.
    std::optional<std::string> writeBriefly(
        std::chrono::milliseconds wait, const std::function<void(Database&)>& write);

    // The text of the last error, for the server's log.
    std::string lastError() const;

    [[noreturn]] void fail(std::string_view what) const;

private:
    explicit Database(sqlite3* handle, int busyTimeoutMs);

    sqlite3* m_handle;
    int m_busyTimeoutMs;
    bool m_readOnly = false;
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    std::unordered_map<std::string, Cached> m_cache;
};

} // namespace standin
