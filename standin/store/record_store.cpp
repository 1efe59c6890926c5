/*
 * Stores a project's records in the records table, found by project and record number. readRecord,
 * bindRecord and the SQL around them agree by position on the 33 columns of kColumns, while the
 * three texts travel separately so that lists don't load them. Deletion is a flag on the row:
 * Which picks live, deleted or all rows, and find, update and the text methods reach a record in
 * either state. Record numbers come from the caller; nothing here assigns them.
 */
#include "standin/store/record_store.h"

#include <string>

#include "standin/store/database.h"

namespace standin {

namespace {

// readRecord reads by position in this list, bindRecord binds in the same order, and update spells
// the names out again. A new column has to go into all of them, along with insert's placeholders
// and the parameter numbers that come after the fields.
constexpr const char* kColumns
    = "number, deleted, task_number, saved_by, creation_time, first_time, owner, second_time, reviewer, "
      "third_time, cost, milestone, priority, status, level, review_status, flags, name, area, summary, "
      "reminder0, reminder1, reminder2, reminder3, reminder4, actual_duration, planned_duration, actual_start, "
      "actual_end, planned_start, planned_end, attachments, release";

std::int32_t int32(const Statement& q, int column)
{
    return static_cast<std::int32_t>(q.integer(column));
}

// One-byte codes are stored as 0 to 255. bindRecord casts through unsigned char, so the byte 0xFF
// is stored as 255, not as -1 where char is signed, and the cast here brings the same byte back.
char code(const Statement& q, int column)
{
    return static_cast<char>(q.integer(column));
}

StoredRecord readRecord(const Statement& q)
{
    StoredRecord r;
    auto& f = r.fields;
    f.recordNumber = int32(q, 0);
    r.deleted = q.integer(1) != 0;
    f.taskNumber = q.text(2);
    f.savedBy = q.text(3);
    f.creationTime = int32(q, 4);
    f.firstTime = int32(q, 5);
    f.owner = q.text(6);
    f.secondTime = int32(q, 7);
    f.reviewer = q.text(8);
    f.thirdTime = int32(q, 9);
    f.cost = q.text(10);
    f.milestone = code(q, 11);
    f.priority = code(q, 12);
    f.status = code(q, 13);
    f.outlineLevel = code(q, 14);
    f.reviewStatus = code(q, 15);
    f.flags = code(q, 16);
    f.name = q.text(17);
    f.functionalArea = q.text(18);
    f.summary = q.text(19);
    for (int i = 0; i < 5; ++i)
        f.reminderTimes[static_cast<std::size_t>(i)] = int32(q, 20 + i);
    f.actualDuration = q.text(25);
    f.plannedDuration = q.text(26);
    f.actualStart = int32(q, 27);
    f.actualEnd = int32(q, 28);
    f.plannedStart = int32(q, 29);
    f.plannedEnd = int32(q, 30);
    f.attachments = code(q, 31);
    r.release = q.text(32);
    return r;
}

// Binds the 33 columns of kColumns from parameter `first` on.
void bindRecord(Statement& q, int first, const StoredRecord& r)
{
    const auto& f = r.fields;
    // Each bind moves i on, so the order of these calls is the order of the columns. insert starts
    // at 1, after the project id; update starts at 0.
    int i = first;
    q.bind(i++, f.recordNumber);
    q.bind(i++, r.deleted ? 1 : 0);
    q.bind(i++, f.taskNumber);
    q.bind(i++, f.savedBy);
    q.bind(i++, f.creationTime);
    q.bind(i++, f.firstTime);
    q.bind(i++, f.owner);
    q.bind(i++, f.secondTime);
    q.bind(i++, f.reviewer);
    q.bind(i++, f.thirdTime);
    q.bind(i++, f.cost);
    q.bind(i++, static_cast<unsigned char>(f.milestone));
    q.bind(i++, static_cast<unsigned char>(f.priority));
    q.bind(i++, static_cast<unsigned char>(f.status));
    q.bind(i++, static_cast<unsigned char>(f.outlineLevel));
    q.bind(i++, static_cast<unsigned char>(f.reviewStatus));
    q.bind(i++, static_cast<unsigned char>(f.flags));
    q.bind(i++, f.name);
    q.bind(i++, f.functionalArea);
    q.bind(i++, f.summary);
    // The binds after this loop line up only if reminderTimes holds five entries, filling first +
    // 20 to first + 24.
    for (const std::int32_t t : f.reminderTimes)
        q.bind(i++, t);
    q.bind(i++, f.actualDuration);
    q.bind(i++, f.plannedDuration);
    q.bind(i++, f.actualStart);
    q.bind(i++, f.actualEnd);
    q.bind(i++, f.plannedStart);
    q.bind(i++, f.plannedEnd);
    q.bind(i++, static_cast<unsigned char>(f.attachments));
    q.bind(i++, r.release);
}

// The text is appended to a WHERE clause that already tests project_id, hence the leading AND. It
// holds no parameters, so the query's bind numbers stay the same for each choice.
const char* whereWhich(RecordStore::Which which)
{
    switch (which) {
    case RecordStore::Which::Live:
        return " AND deleted = 0";
    case RecordStore::Which::Deleted:
        return " AND deleted = 1";
    case RecordStore::Which::All:
        break;
    }
    return "";
}

// A view, not a copy: the string has to outlive its use.
std::span<const std::uint8_t> bytesOf(const std::string& s)
{
    return { reinterpret_cast<const std::uint8_t*>(s.data()), s.size() };
}

} // namespace

std::optional<StoredRecord> RecordStore::find(std::int64_t projectId, std::int32_t number)
{
    auto q = m_db.prepare(std::string("SELECT ") + kColumns + " FROM records WHERE project_id = ? AND number = ?");
    q.bind(0, projectId).bind(1, number);
    if (!q.step())
        return std::nullopt;
    return readRecord(q);
}

std::vector<StoredRecord> RecordStore::list(std::int64_t projectId, Which which)
{
    auto q = m_db.prepare(std::string("SELECT ") + kColumns + " FROM records WHERE project_id = ?" + whereWhich(which)
        + " ORDER BY number");
    q.bind(0, projectId);
    std::vector<StoredRecord> out;
    while (q.step())
        out.push_back(readRecord(q));
    return out;
}

// The record passed to visit is a temporary, valid only during the call. The query is still open
// meanwhile, so a visitor that changes this project's records may affect the rest of the walk.
void RecordStore::forEach(std::int64_t projectId, Which which, const std::function<void(const StoredRecord&)>& visit)
{
    auto q = m_db.prepare(std::string("SELECT ") + kColumns + " FROM records WHERE project_id = ?" + whereWhich(which)
        + " ORDER BY number");
    q.bind(0, projectId);
    while (q.step())
        visit(readRecord(q));
}

// The record numbered `from` need not exist: with live records 100003, 100005 and 100008, from
// 100004 and count 2 give the last two.
std::vector<StoredRecord> RecordStore::listFrom(std::int64_t projectId, std::int32_t from, std::int32_t count)
{
    auto q = m_db.prepare(std::string("SELECT ") + kColumns
        + " FROM records WHERE project_id = ? AND deleted = 0 AND number >= ? ORDER BY number LIMIT ?");
    // SQLite takes a negative LIMIT as no limit, so a negative count is turned into 0 and gives an
    // empty list.
    q.bind(0, projectId).bind(1, from).bind(2, count < 0 ? 0 : count);
    std::vector<StoredRecord> out;
    while (q.step())
        out.push_back(readRecord(q));
    return out;
}

std::int32_t RecordStore::count(std::int64_t projectId, Which which)
{
    auto q = m_db.prepare(std::string("SELECT COUNT(*) FROM records WHERE project_id = ?") + whereWhich(which));
    q.bind(0, projectId);
    // COUNT(*) without GROUP BY gives exactly one row, holding 0 when nothing matches, so the
    // result of step isn't tested.
    q.step();
    return static_cast<std::int32_t>(q.integer(0));
}

std::vector<std::int32_t> RecordStore::numbers(std::int64_t projectId, Which which)
{
    auto q = m_db.prepare(
        std::string("SELECT number FROM records WHERE project_id = ?") + whereWhich(which) + " ORDER BY number");
    q.bind(0, projectId);
    std::vector<std::int32_t> out;
    while (q.step())
        out.push_back(int32(q, 0));
    return out;
}

void RecordStore::insert(std::int64_t projectId, const StoredRecord& record, const RecordTexts& texts)
{
    auto q = m_db.prepare(std::string("INSERT INTO records (project_id, ") + kColumns
        + ", rep, res, ver) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Of the 37 parameters, 0 is the project id, 1 to 33 are the fields and 34 to 36 the texts.
    q.bind(0, projectId);
    bindRecord(q, 1, record);
    q.bindBlob(34, bytesOf(texts.rep)).bindBlob(35, bytesOf(texts.res)).bindBlob(36, bytesOf(texts.ver));
    q.run();
}

// Writes the deleted flag too, so saving a copy read earlier also restores that copy's flag. The
// record's own number selects the row, so this can't renumber a record.
void RecordStore::update(std::int64_t projectId, const StoredRecord& record)
{
    auto q = m_db.prepare(
        "UPDATE records SET number = ?, deleted = ?, task_number = ?, saved_by = ?, creation_time = ?, "
        "first_time = ?, owner = ?, second_time = ?, reviewer = ?, third_time = ?, cost = ?, milestone = ?, "
        "priority = ?, status = ?, level = ?, review_status = ?, flags = ?, name = ?, area = ?, summary = ?, "
        "reminder0 = ?, reminder1 = ?, reminder2 = ?, reminder3 = ?, reminder4 = ?, actual_duration = ?, "
        "planned_duration = ?, actual_start = ?, actual_end = ?, planned_start = ?, planned_end = ?, "
        "attachments = ?, release = ? WHERE project_id = ? AND number = ?");
    bindRecord(q, 0, record);
    // The fields fill parameters 0 to 32, which leaves 33 and 34 for the WHERE clause.
    q.bind(33, projectId).bind(34, record.number());
    q.run();
}

// Changes the flag alone; fields and texts stay, so clearing it brings the record back as it was.
void RecordStore::setDeleted(std::int64_t projectId, std::int32_t number, bool deleted)
{
    m_db.prepare("UPDATE records SET deleted = ? WHERE project_id = ? AND number = ?")
        .bind(0, deleted ? 1 : 0)
        .bind(1, projectId)
        .bind(2, number)
        .run();
}

// An unknown record gives three empty texts, just like a record whose texts are empty.
RecordTexts RecordStore::texts(std::int64_t projectId, std::int32_t number)
{
    auto q = m_db.prepare("SELECT rep, res, ver FROM records WHERE project_id = ? AND number = ?");
    q.bind(0, projectId).bind(1, number);
    RecordTexts t;
    if (q.step()) {
        t.rep = q.text(0);
        t.res = q.text(1);
        t.ver = q.text(2);
    }
    return t;
}

// One fixed statement serves each mix of bits. Mask 5 (kRep and kVer) replaces rep and ver, while
// res is assigned its own current value. The three texts are bound in any case, and those without
// a bit go unused.
void RecordStore::setTexts(std::int64_t projectId, std::int32_t number, std::int32_t mask, const RecordTexts& texts)
{
    const bool rep = (mask & textbit::kRep) != 0;
    const bool res = (mask & textbit::kRes) != 0;
    const bool ver = (mask & textbit::kVer) != 0;
    auto q = m_db.prepare("UPDATE records SET rep = CASE WHEN ? THEN ? ELSE rep END, "
                          "res = CASE WHEN ? THEN ? ELSE res END, ver = CASE WHEN ? THEN ? ELSE ver END "
                          "WHERE project_id = ? AND number = ?");
    q.bind(0, rep ? 1 : 0).bindBlob(1, bytesOf(texts.rep));
    q.bind(2, res ? 1 : 0).bindBlob(3, bytesOf(texts.res));
    q.bind(4, ver ? 1 : 0).bindBlob(5, bytesOf(texts.ver));
    q.bind(6, projectId).bind(7, number);
    q.run();
}

// Removes live and deleted records alike. The project's counter is kept in the projects table and
// doesn't change here; ProjectStore::resetNumbering sets it back.
void RecordStore::removeAll(std::int64_t projectId)
{
    m_db.prepare("DELETE FROM records WHERE project_id = ?").bind(0, projectId).run();
}

} // namespace standin
