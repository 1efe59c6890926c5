/*
 * Records each member's user type per project in the members table. A project and user pair has
 * one type, which set overwrites and typeOf reads, with nullopt for a non-member. Listing a
 * project's members joins in the accounts table; the other queries use members rows alone.
 */
#include "standin/store/member_store.h"

#include "standin/store/database.h"

namespace standin {

std::optional<std::int32_t> MemberStore::typeOf(std::int64_t projectId, std::string_view userId)
{
    auto q = m_db.prepare("SELECT type FROM members WHERE project_id = ? AND user_id = ?");
    q.bind(0, projectId).bind(1, userId);
    if (!q.step())
        return std::nullopt;
    return static_cast<std::int32_t>(q.integer(0));
}

// Adds the member or, when the pair is already there, changes just the type: setting 3 and then 9
// leaves one row with 9.
void MemberStore::set(std::int64_t projectId, std::string_view userId, std::int32_t type)
{
    m_db.prepare("INSERT INTO members (project_id, user_id, type) VALUES (?, ?, ?) "
                 "ON CONFLICT (project_id, user_id) DO UPDATE SET type = excluded.type")
        .bind(0, projectId)
        .bind(1, userId)
        .bind(2, type)
        .run();
}

bool MemberStore::remove(std::int64_t projectId, std::string_view userId)
{
    m_db.prepare("DELETE FROM members WHERE project_id = ? AND user_id = ?").bind(0, projectId).bind(1, userId).run();
    // The count belongs to the latest change, so it has to be read before another one runs on this
    // database.
    return m_db.changes() > 0;
}

std::vector<Member> MemberStore::members(std::int64_t projectId)
{
    // The inner join leaves out a member whose user id has no accounts row.
    auto q = m_db.prepare("SELECT a.user_id, a.real_name, a.email, a.status, a.mail_option, m.type "
                          "FROM members m JOIN accounts a ON a.user_id = m.user_id "
                          "WHERE m.project_id = ? ORDER BY a.user_id");
    q.bind(0, projectId);
    std::vector<Member> out;
    while (q.step()) {
        Member m;
        m.account.userId = q.text(0);
        m.account.realName = q.text(1);
        m.account.email = q.text(2);
        m.account.status = static_cast<std::int32_t>(q.integer(3));
        m.account.mailOption = static_cast<std::int32_t>(q.integer(4));
        m.type = static_cast<std::int32_t>(q.integer(5));
        out.push_back(std::move(m));
    }
    return out;
}

// Projects marked deleted are included, since the projects table isn't consulted.
std::vector<std::int64_t> MemberStore::projectsOf(std::string_view userId)
{
    auto q = m_db.prepare("SELECT project_id FROM members WHERE user_id = ? ORDER BY project_id");
    q.bind(0, userId);
    std::vector<std::int64_t> out;
    while (q.step())
        out.push_back(q.integer(0));
    return out;
}

} // namespace standin
