/*
 * Keeps named versions of a project's plan, each with at most one snapshot of its records and
 * predecessor links. The file-scope SchemaPart registers the three tables, which must exist before
 * a VersionStore method runs. A version starts as a bare row from create; saveSnapshot then fills
 * the two child tables under its id, and snapshot rebuilds the same structure from them. Record
 * fields travel through the wire codec in both directions, so a stored blob is readable only while
 * the record's encoded size stays the same.
 */
#include "standin/store/version_store.h"

#include "serverapi/wire/field_codec.h"
#include "standin/store/database.h"
#include "standin/store/schema.h"

namespace standin {

namespace {

// A snapshot keeps each record's fields as the list record's bytes, so it holds whatever the
// record holds without following every column of the records table.
const SchemaPart schema{ "versions", R"sql(
CREATE TABLE IF NOT EXISTS versions (
    id          INTEGER PRIMARY KEY,
    project_id  INTEGER NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
    name        TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    created     INTEGER NOT NULL DEFAULT 0,
    last_saved  INTEGER NOT NULL DEFAULT 0,
    UNIQUE (project_id, name)
);

CREATE TABLE IF NOT EXISTS version_records (
    version_id INTEGER NOT NULL REFERENCES versions(id) ON DELETE CASCADE,
    number     INTEGER NOT NULL,
    fields     BLOB NOT NULL,
    release    TEXT NOT NULL DEFAULT '',
    deleted    INTEGER NOT NULL DEFAULT 0,
    rep        BLOB NOT NULL DEFAULT x'',
    res        BLOB NOT NULL DEFAULT x'',
    ver        BLOB NOT NULL DEFAULT x'',
    PRIMARY KEY (version_id, number)
);

CREATE TABLE IF NOT EXISTS version_links (
    version_id INTEGER NOT NULL REFERENCES versions(id) ON DELETE CASCADE,
    number     INTEGER NOT NULL,
    p1 INTEGER NOT NULL DEFAULT 0,
    p2 INTEGER NOT NULL DEFAULT 0,
    p3 INTEGER NOT NULL DEFAULT 0,
    p4 INTEGER NOT NULL DEFAULT 0,
    p5 INTEGER NOT NULL DEFAULT 0,
    p6 INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (version_id, number)
);
)sql" };

// Reads columns by position, so a query passed here must select id, name, description, created and
// last_saved in that order, as list and find do. The statement must already stand on a row.
Version readVersion(const Statement& q)
{
    Version v;
    v.id = q.integer(0);
    v.name = q.text(1);
    v.description = q.text(2);
    // The two times come back as 64-bit integers, but create and saveSnapshot write them from
    // 32-bit values, so narrowing loses nothing.
    v.created = static_cast<std::int32_t>(q.integer(3));
    v.lastSaved = static_cast<std::int32_t>(q.integer(4));
    return v;
}

// The span borrows the string's memory and copies nothing: the string has to stay alive and
// unchanged while the span is in use.
std::span<const std::uint8_t> bytesOf(const std::string& s)
{
    return { reinterpret_cast<const std::uint8_t*>(s.data()), s.size() };
}

} // namespace

std::vector<Version> VersionStore::list(std::int64_t projectId)
{
    auto q = m_db.prepare("SELECT id, name, description, created, last_saved FROM versions WHERE project_id = ? "
                          "ORDER BY id");
    q.bind(0, projectId);
    std::vector<Version> out;
    while (q.step())
        out.push_back(readVersion(q));
    return out;
}

// The table's UNIQUE (project_id, name) allows one match at most, so a single step settles the
// answer.
std::optional<Version> VersionStore::find(std::int64_t projectId, std::string_view name)
{
    auto q = m_db.prepare("SELECT id, name, description, created, last_saved FROM versions "
                          "WHERE project_id = ? AND name = ?");
    q.bind(0, projectId).bind(1, name);
    if (!q.step())
        return std::nullopt;
    return readVersion(q);
}

// A name the project already has breaks the UNIQUE constraint, so callers need find first if they
// want to treat that case themselves. last_saved is not given and stays 0 until the first
// saveSnapshot, which tells a version never saved from a saved one.
std::int64_t VersionStore::create(
    std::int64_t projectId, std::string_view name, std::string_view description, std::int32_t time)
{
    m_db.prepare("INSERT INTO versions (project_id, name, description, created) VALUES (?, ?, ?, ?)")
        .bind(0, projectId)
        .bind(1, name)
        .bind(2, description)
        .bind(3, time)
        .run();
    // Has to follow the insert directly: another insert on this connection in between would change
    // the id returned.
    return m_db.lastInsertId();
}

void VersionStore::rename(std::int64_t versionId, std::string_view name)
{
    m_db.prepare("UPDATE versions SET name = ? WHERE id = ?").bind(0, name).bind(1, versionId).run();
}

// Deletes just the parent row. The snapshot's records and links go through ON DELETE CASCADE,
// which SQLite carries out only while foreign keys are enforced on the connection.
void VersionStore::remove(std::int64_t versionId)
{
    m_db.prepare("DELETE FROM versions WHERE id = ?").bind(0, versionId).run();
}

void VersionStore::saveSnapshot(std::int64_t versionId, const PlanSnapshot& snapshot, std::int32_t time)
{
    // The old rows must go first. The key (version_id, number) would otherwise reject a record
    // number saved before, and records no longer in the plan would linger in the snapshot.
    m_db.prepare("DELETE FROM version_records WHERE version_id = ?").bind(0, versionId).run();
    m_db.prepare("DELETE FROM version_links WHERE version_id = ?").bind(0, versionId).run();
    for (const PlanSnapshot::Entry& e : snapshot.records) {
        m_db.prepare("INSERT INTO version_records (version_id, number, fields, release, deleted, rep, res, ver) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
            .bind(0, versionId)
            .bind(1, e.record.number())
            .bindBlob(2, ombrix::wire::encode(e.record.fields))
            .bind(3, e.record.release)
            .bind(4, e.record.deleted ? 1 : 0)
            .bindBlob(5, bytesOf(e.texts.rep))
            .bindBlob(6, bytesOf(e.texts.res))
            .bindBlob(7, bytesOf(e.texts.ver))
            .run();
    }
    for (const TaskLinks& l : snapshot.links) {
        auto q = m_db.prepare("INSERT INTO version_links (version_id, number, p1, p2, p3, p4, p5, p6) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        // Parameters count from 0, and the version and number take the first two. Predecessor i
        // therefore goes to i + 2: the first to 2 (p1), the sixth to 7 (p6), the last of the eight
        // placeholders.
        q.bind(0, versionId).bind(1, l.number);
        for (std::size_t i = 0; i < l.predecessors.size(); ++i)
            q.bind(static_cast<int>(i) + 2, l.predecessors[i]);
        q.run();
    }
    m_db.prepare("UPDATE versions SET last_saved = ? WHERE id = ?").bind(0, time).bind(1, versionId).run();
}

// An unknown id and a version never saved both give an empty snapshot, not an error. Ordering by
// number restores the order PlanSnapshot promises for its records, whatever order they were saved
// in.
PlanSnapshot VersionStore::snapshot(std::int64_t versionId)
{
    PlanSnapshot s;
    auto records = m_db.prepare("SELECT fields, release, deleted, rep, res, ver FROM version_records "
                                "WHERE version_id = ? ORDER BY number");
    records.bind(0, versionId);
    while (records.step()) {
        PlanSnapshot::Entry e;
        const ombrix::Bytes fields = records.blob(0);
        // The size is checked before decoding, because the blob must be exactly one encoded
        // record. A single mismatch abandons the whole read, so a caller never gets a partial
        // plan.
        if (fields.size() != ombrix::TaskListRecord::kSize)
            throw StoreError("a version holds a damaged record");
        e.record.fields = ombrix::wire::decode<ombrix::TaskListRecord>(fields);
        e.record.release = records.text(1);
        e.record.deleted = records.integer(2) != 0;
        // Filled by position: the column order in the query has to match the member order of
        // RecordTexts.
        e.texts = { records.text(3), records.text(4), records.text(5) };
        s.records.push_back(std::move(e));
    }
    auto links = m_db.prepare("SELECT number, p1, p2, p3, p4, p5, p6 FROM version_links WHERE version_id = ? "
                              "ORDER BY number");
    links.bind(0, versionId);
    while (links.step()) {
        TaskLinks l;
        l.number = static_cast<std::int32_t>(links.integer(0));
        // Column 0 is the number, so predecessor i is read from i + 1, one less than its parameter
        // position in saveSnapshot, where the version id comes first.
        for (std::size_t i = 0; i < l.predecessors.size(); ++i)
            l.predecessors[i] = static_cast<std::int32_t>(links.integer(static_cast<int>(i) + 1));
        s.links.push_back(l);
    }
    return s;
}

} // namespace standin
