/*
 * Reads and writes the projects table, one row per project. Project rows are read through
 * readProject, which relies on the order of the shared column list. update writes the details and
 * four flags, while the deleted mark and next_record have their own statements, so saving an older
 * Project copy doesn't turn the numbering back. Record numbers come from next_record, which rises
 * with each number taken.
 */
#include "standin/store/project_store.h"

#include <cctype>

#include "standin/store/database.h"

namespace standin {

namespace {

// readProject takes these by position, 0 to 14, so a name added or moved here needs the same
// change there. create lists its columns itself, without id, so its parameter numbers are one
// lower.
constexpr const char* kColumns = "id, code, name, description, start_date, sw_env, hw_env, status, comments, "
                                 "locked, hidden, security, activity, deleted, next_record";

Project readProject(const Statement& q)
{
    Project p;
    p.id = q.integer(0);
    p.code = q.text(1);
    p.name = q.text(2);
    p.description = q.text(3);
    p.startDate = q.text(4);
    p.software = q.text(5);
    p.hardware = q.text(6);
    p.status = q.text(7);
    p.comments = q.text(8);
    p.locked = q.integer(9) != 0;
    p.hidden = q.integer(10) != 0;
    p.security = q.integer(11) != 0;
    p.activity = q.integer(12) != 0;
    p.deleted = q.integer(13) != 0;
    p.nextRecord = static_cast<std::int32_t>(q.integer(14));
    return p;
}

} // namespace

std::optional<Project> ProjectStore::find(std::string_view code)
{
    auto q = m_db.prepare(std::string("SELECT ") + kColumns + " FROM projects WHERE code = ?");
    q.bind(0, code);
    if (!q.step())
        return std::nullopt;
    return readProject(q);
}

std::optional<Project> ProjectStore::byId(std::int64_t id)
{
    auto q = m_db.prepare(std::string("SELECT ") + kColumns + " FROM projects WHERE id = ?");
    q.bind(0, id);
    if (!q.step())
        return std::nullopt;
    return readProject(q);
}

// Goes on after the first match to learn whether it is the only one. With kept = 4, "Plan-A" and
// "plan-B" both fit "PLAN", so the answer is nullopt; if just one of them is deleted, each value
// of `deleted` finds its own project.
std::optional<Project> ProjectStore::findByCutId(std::string_view cutId, std::size_t kept, bool deleted)
{
    std::optional<Project> found;
    for (Project& p : all()) {
        if (p.deleted != deleted)
            continue;
        const std::string cut = p.code.substr(0, kept);
        // A code shorter than kept stays whole, and a cutId longer than kept fits nothing. Equal
        // sizes also keep the loop below inside both texts.
        if (cut.size() != cutId.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < cut.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(cut[i]))
                == std::tolower(static_cast<unsigned char>(cutId[i]));
        if (!same)
            continue;
        if (found)
            return std::nullopt; // ambiguous: the addressing can't tell them apart
        found = std::move(p);
    }
    return found;
}

std::vector<Project> ProjectStore::all()
{
    auto q = m_db.prepare(std::string("SELECT ") + kColumns + " FROM projects ORDER BY id");
    std::vector<Project> out;
    while (q.step())
        out.push_back(readProject(q));
    return out;
}

// p.id is ignored: the database assigns the id, which is read back before another insert can
// change it.
std::int64_t ProjectStore::create(const Project& p)
{
    m_db.prepare("INSERT INTO projects (code, name, description, start_date, sw_env, hw_env, status, comments, "
                 "locked, hidden, security, activity, deleted, next_record) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(0, p.code)
        .bind(1, p.name)
        .bind(2, p.description)
        .bind(3, p.startDate)
        .bind(4, p.software)
        .bind(5, p.hardware)
        .bind(6, p.status)
        .bind(7, p.comments)
        .bind(8, p.locked ? 1 : 0)
        .bind(9, p.hidden ? 1 : 0)
        .bind(10, p.security ? 1 : 0)
        .bind(11, p.activity ? 1 : 0)
        .bind(12, p.deleted ? 1 : 0)
        .bind(13, p.nextRecord)
        .run();
    return m_db.lastInsertId();
}

// The row is chosen by id, and its code stays as it is. An unknown id matches no row, so nothing
// changes.
void ProjectStore::update(const Project& p)
{
    m_db.prepare("UPDATE projects SET name = ?, description = ?, start_date = ?, sw_env = ?, hw_env = ?, "
                 "status = ?, comments = ?, locked = ?, hidden = ?, security = ?, activity = ? WHERE id = ?")
        .bind(0, p.name)
        .bind(1, p.description)
        .bind(2, p.startDate)
        .bind(3, p.software)
        .bind(4, p.hardware)
        .bind(5, p.status)
        .bind(6, p.comments)
        .bind(7, p.locked ? 1 : 0)
        .bind(8, p.hidden ? 1 : 0)
        .bind(9, p.security ? 1 : 0)
        .bind(10, p.activity ? 1 : 0)
        .bind(11, p.id)
        .run();
}

// Sets a mark only; the row, its records and its numbering stay until purge.
void ProjectStore::setDeleted(std::int64_t id, bool deleted)
{
    m_db.prepare("UPDATE projects SET deleted = ? WHERE id = ?").bind(0, deleted ? 1 : 0).bind(1, id).run();
}

void ProjectStore::setLocked(std::int64_t id, bool locked)
{
    m_db.prepare("UPDATE projects SET locked = ? WHERE id = ?").bind(0, locked ? 1 : 0).bind(1, id).run();
}

void ProjectStore::setHidden(std::int64_t id, bool hidden)
{
    m_db.prepare("UPDATE projects SET hidden = ? WHERE id = ?").bind(0, hidden ? 1 : 0).bind(1, id).run();
}

// The id must be a project's row id: 0 would match the server-wide keyed values.
void ProjectStore::purge(std::int64_t id)
{
    // Tables that reference the project cascade; the keyed values can't (scope 0 is the server's).
    m_db.prepare("DELETE FROM keyed_values WHERE scope = ?").bind(0, id).run();
    m_db.prepare("DELETE FROM projects WHERE id = ?").bind(0, id).run();
}

// Raises and reads the counter in one statement. RETURNING sees the new value, so 1 is taken off:
// a stored 100001 becomes 100002, and 100001 is returned.
std::int32_t ProjectStore::takeRecordNumber(std::int64_t id)
{
    auto q = m_db.prepare("UPDATE projects SET next_record = next_record + 1 WHERE id = ? RETURNING next_record - 1");
    q.bind(0, id);
    if (!q.step())
        throw StoreError("no project " + std::to_string(id));
    const auto number = static_cast<std::int32_t>(q.integer(0));
    // Steps the statement to its end, so the update is complete before the number is handed out.
    while (q.step()) { }
    return number;
}

// 100001 is also where a new Project starts. Records that still hold numbers from there on would
// see them given again, so remove them first or call keepNumberingAbove afterwards.
void ProjectStore::resetNumbering(std::int64_t id)
{
    m_db.prepare("UPDATE projects SET next_record = 100001 WHERE id = ?").bind(0, id).run();
}

// Never lowers the counter: at 100001, a highest of 100007 moves it to 100008, while 99999 leaves
// it alone.
void ProjectStore::keepNumberingAbove(std::int64_t id, std::int32_t highest)
{
    m_db.prepare("UPDATE projects SET next_record = MAX(next_record, ? + 1) WHERE id = ?")
        .bind(0, highest)
        .bind(1, id)
        .run();
}

} // namespace standin
