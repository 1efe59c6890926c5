/*
 * Creates the database tables in one transaction: the core tables first, then the tables that
 * other source files contribute. A contributor defines a SchemaPart at file scope, whose
 * constructor puts its SQL in a map shared by the whole process. applySchema later walks that map
 * and runs each entry, so a part has to be constructed before the call to take effect. If a
 * statement throws, the transaction is rolled back and the caller gets the exception.
 */
#include "standin/store/schema.h"

#include <map>
#include <string>

#include "standin/store/database.h"

namespace standin {

namespace {

// Texts are stored as the wire's bytes (Windows-1252), never converted. Times are seconds since 1970.
// Single-character codes are kept as their byte value.
constexpr std::string_view kCoreSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    user_id       TEXT PRIMARY KEY,
    real_name     TEXT NOT NULL DEFAULT '',
    email         TEXT NOT NULL DEFAULT '',
    status        INTEGER NOT NULL DEFAULT 0,
    mail_option   INTEGER NOT NULL DEFAULT 0,
    password_hash TEXT NOT NULL,
    last_login    INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS projects (
    id          INTEGER PRIMARY KEY,
    code        TEXT NOT NULL UNIQUE COLLATE NOCASE,
    name        TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '',
    start_date  TEXT NOT NULL DEFAULT '',
    sw_env      TEXT NOT NULL DEFAULT '',
    hw_env      TEXT NOT NULL DEFAULT '',
    status      TEXT NOT NULL DEFAULT '',
    comments    TEXT NOT NULL DEFAULT '',
    locked      INTEGER NOT NULL DEFAULT 0,
    hidden      INTEGER NOT NULL DEFAULT 0,
    security    INTEGER NOT NULL DEFAULT 0,
    activity    INTEGER NOT NULL DEFAULT 0,
    deleted     INTEGER NOT NULL DEFAULT 0,
    next_record INTEGER NOT NULL DEFAULT 100001
);

CREATE TABLE IF NOT EXISTS members (
    project_id INTEGER NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
    user_id    TEXT NOT NULL REFERENCES accounts(user_id) ON DELETE CASCADE,
    type       INTEGER NOT NULL,
    PRIMARY KEY (project_id, user_id)
);

CREATE TABLE IF NOT EXISTS records (
    project_id       INTEGER NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
    number           INTEGER NOT NULL,
    deleted          INTEGER NOT NULL DEFAULT 0,
    task_number      TEXT NOT NULL DEFAULT '',
    saved_by         TEXT NOT NULL DEFAULT '',
    creation_time    INTEGER NOT NULL DEFAULT 0,
    first_time       INTEGER NOT NULL DEFAULT 0,
    owner            TEXT NOT NULL DEFAULT '',
    second_time      INTEGER NOT NULL DEFAULT 0,
    reviewer         TEXT NOT NULL DEFAULT '',
    third_time       INTEGER NOT NULL DEFAULT 0,
    cost             TEXT NOT NULL DEFAULT '',
    milestone        INTEGER NOT NULL DEFAULT 0,
    priority         INTEGER NOT NULL DEFAULT 0,
    status           INTEGER NOT NULL DEFAULT 0,
    level            INTEGER NOT NULL DEFAULT 0,
    review_status    INTEGER NOT NULL DEFAULT 0,
    flags            INTEGER NOT NULL DEFAULT 0,
    name             TEXT NOT NULL DEFAULT '',
    area             TEXT NOT NULL DEFAULT '',
    summary          TEXT NOT NULL DEFAULT '',
    reminder0        INTEGER NOT NULL DEFAULT 0,
    reminder1        INTEGER NOT NULL DEFAULT 0,
    reminder2        INTEGER NOT NULL DEFAULT 0,
    reminder3        INTEGER NOT NULL DEFAULT 0,
    reminder4        INTEGER NOT NULL DEFAULT 0,
    actual_duration  TEXT NOT NULL DEFAULT '',
    planned_duration TEXT NOT NULL DEFAULT '',
    actual_start     INTEGER NOT NULL DEFAULT 0,
    actual_end       INTEGER NOT NULL DEFAULT 0,
    planned_start    INTEGER NOT NULL DEFAULT 0,
    planned_end      INTEGER NOT NULL DEFAULT 0,
    attachments      INTEGER NOT NULL DEFAULT 0,
    release          TEXT NOT NULL DEFAULT '',
    rep              BLOB NOT NULL DEFAULT x'',
    res              BLOB NOT NULL DEFAULT x'',
    ver              BLOB NOT NULL DEFAULT x'',
    PRIMARY KEY (project_id, number)
);

CREATE TABLE IF NOT EXISTS links (
    project_id INTEGER NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
    number     INTEGER NOT NULL,
    p1 INTEGER NOT NULL DEFAULT 0,
    p2 INTEGER NOT NULL DEFAULT 0,
    p3 INTEGER NOT NULL DEFAULT 0,
    p4 INTEGER NOT NULL DEFAULT 0,
    p5 INTEGER NOT NULL DEFAULT 0,
    p6 INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (project_id, number)
);

-- Small named values of a project (scope > 0: the project's id) or of the whole server (scope 0).
CREATE TABLE IF NOT EXISTS keyed_values (
    scope INTEGER NOT NULL,
    key   TEXT NOT NULL,
    data  BLOB NOT NULL,
    PRIMARY KEY (scope, key)
);
)sql";

// The map is a local static, so it is built on the first call. File-scope SchemaPart objects in
// different source files are initialized in no fixed order, and this way the map exists whichever
// comes first. Being a std::map, it also gives the parts their name order.
std::map<std::string, std::string>& parts()
{
    static std::map<std::string, std::string> registered;
    return registered;
}

} // namespace

// Both views are copied into strings, so the caller's text need not outlive the constructor. The
// name is the key: a second part with the same name replaces the first one's SQL without an error,
// so names have to be unique across the program.
SchemaPart::SchemaPart(std::string_view name, std::string_view sql)
{
    parts()[std::string(name)] = std::string(sql);
}

void applySchema(Database& db)
{
    db.beginWriting();
    try {
        // The core tables go first because a part may refer to them, as the versions table does
        // with projects(id). IF NOT EXISTS leaves an existing table as it is, so a column added to
        // this SQL does not appear in a database that already has the table.
        db.exec(kCoreSchema);
        // A part that needs another part's table present must have a name that sorts after it.
        for (const auto& [name, sql] : parts())
            db.exec(sql);
        db.commit();
    } catch (...) {
        // Reached when a statement or the commit itself throws. Rethrowing keeps the original
        // exception, so the caller never takes a failed setup for a finished one.
        db.rollback();
        throw;
    }
}

} // namespace standin
