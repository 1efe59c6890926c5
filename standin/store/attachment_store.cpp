/*
 * Stores the files attached to records, one row per attachment, under project, record, type and
 * index. A new attachment takes its index from nextIndex() and is then added, while markDeleted()
 * empties the bytes but keeps the row, so that index stays taken. The listing queries leave the
 * bytes out, and data() fetches them separately. The cascades in the table rely on the foreign key
 * setting that Database::open() turns on.
 */
#include "standin/store/attachment_store.h"

#include "standin/store/database.h"
#include "standin/store/schema.h"

namespace standin {

namespace {

// An attachment belongs to its record: emptying a project or removing it takes the attachments
// with the records, so a record number given again never shows an earlier record's files.
const SchemaPart schema{ "attachments", R"sql(
CREATE TABLE IF NOT EXISTS attachments (
    project_id  INTEGER NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
    record      INTEGER NOT NULL,
    type        INTEGER NOT NULL,
    idx         INTEGER NOT NULL,
    name        TEXT NOT NULL,
    size        INTEGER NOT NULL,
    attached_at INTEGER NOT NULL,
    deleted_at  INTEGER NOT NULL DEFAULT 0,
    deleted     INTEGER NOT NULL DEFAULT 0,
    data        BLOB NOT NULL,
    PRIMARY KEY (project_id, record, type, idx),
    FOREIGN KEY (project_id, record) REFERENCES records(project_id, number) ON DELETE CASCADE
);
)sql" };

// readAttachment() reads these columns by position, so the order here and the numbers there must
// change together.
constexpr const char* kColumns = "record, type, idx, name, size, attached_at, deleted_at, deleted";

std::int64_t typeValue(char type)
{
    // Plain char may be signed: byte 0xE9 could otherwise be stored as -23 instead of 233. Every
    // query on the type binds it through here, so lookups match what add() stored.
    return static_cast<unsigned char>(type);
}

Attachment readAttachment(const Statement& q)
{
    Attachment a;
    a.record = static_cast<std::int32_t>(q.integer(0));
    a.type = static_cast<char>(q.integer(1));
    a.index = static_cast<std::int32_t>(q.integer(2));
    a.name = q.text(3);
    a.size = static_cast<std::int32_t>(q.integer(4));
    a.attachedAt = static_cast<std::int32_t>(q.integer(5));
    a.deletedAt = static_cast<std::int32_t>(q.integer(6));
    a.deleted = q.integer(7) != 0;
    return a;
}

} // namespace

std::vector<Attachment> AttachmentStore::list(std::int64_t projectId, std::int32_t record)
{
    // Attachments with equal times fall back on rowid, which follows the order of insertion in the
    // usual case and keeps the listing steady.
    auto q = m_db.prepare(std::string("SELECT ") + kColumns
        + " FROM attachments WHERE project_id = ? AND record = ? ORDER BY attached_at, rowid");
    q.bind(0, projectId).bind(1, record);
    std::vector<Attachment> out;
    while (q.step())
        out.push_back(readAttachment(q));
    return out;
}

std::optional<Attachment> AttachmentStore::find(
    std::int64_t projectId, std::int32_t record, char type, std::int32_t index)
{
    auto q = m_db.prepare(std::string("SELECT ") + kColumns
        + " FROM attachments WHERE project_id = ? AND record = ? AND type = ? AND idx = ?");
    q.bind(0, projectId).bind(1, record).bind(2, typeValue(type)).bind(3, index);
    if (!q.step())
        return std::nullopt;
    return readAttachment(q);
}

ombrix::Bytes AttachmentStore::data(std::int64_t projectId, std::int32_t record, char type, std::int32_t index)
{
    auto q = m_db.prepare("SELECT data FROM attachments WHERE project_id = ? AND record = ? AND type = ? AND idx = ?");
    q.bind(0, projectId).bind(1, record).bind(2, typeValue(type)).bind(3, index);
    // Empty bytes may mean no such attachment, a deleted one or an empty file; find() tells these
    // apart.
    return q.step() ? q.blob(0) : ombrix::Bytes{};
}

std::int32_t AttachmentStore::nextIndex(std::int64_t projectId, std::int32_t record, char type)
{
    // MAX over no rows is NULL, which COALESCE turns into 0, so the first index is 1. Deleted rows
    // still count: with 1 live and 2 deleted, the next is 3. Call this and add() in one writing
    // transaction, or two requests could get the same index and the second insert would break the
    // primary key.
    auto q = m_db.prepare(
        "SELECT COALESCE(MAX(idx), 0) + 1 FROM attachments WHERE project_id = ? AND record = ? AND type = ?");
    q.bind(0, projectId).bind(1, record).bind(2, typeValue(type));
    // An aggregate without GROUP BY yields exactly one row, so the result needs no check.
    q.step();
    return static_cast<std::int32_t>(q.integer(0));
}

void AttachmentStore::add(std::int64_t projectId, const Attachment& a, std::span<const std::uint8_t> data)
{
    m_db.prepare("INSERT INTO attachments (project_id, record, type, idx, name, size, attached_at, deleted_at, "
                 "deleted, data) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(0, projectId)
        .bind(1, a.record)
        .bind(2, typeValue(a.type))
        .bind(3, a.index)
        .bind(4, a.name)
        .bind(5, a.size)
        .bind(6, a.attachedAt)
        .bind(7, a.deletedAt)
        .bind(8, a.deleted ? 1 : 0)
        .bindBlob(9, data)
        .run();
}

void AttachmentStore::markDeleted(
    std::int64_t projectId, std::int32_t record, char type, std::int32_t index, std::int32_t time)
{
    // The data column is NOT NULL, hence an empty blob. Name and size stay, so the size still
    // tells the file's former length.
    m_db.prepare("UPDATE attachments SET deleted = 1, deleted_at = ?, data = x'' "
                 "WHERE project_id = ? AND record = ? AND type = ? AND idx = ?")
        .bind(0, time)
        .bind(1, projectId)
        .bind(2, record)
        .bind(3, typeValue(type))
        .bind(4, index)
        .run();
}

bool AttachmentStore::hasLive(std::int64_t projectId, std::int32_t record)
{
    auto q
        = m_db.prepare("SELECT EXISTS (SELECT 1 FROM attachments WHERE project_id = ? AND record = ? AND deleted = 0)");
    q.bind(0, projectId).bind(1, record);
    q.step();
    return q.integer(0) != 0;
}

} // namespace standin
