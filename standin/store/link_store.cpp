/*
 * Keeps each task's predecessors as one row of the links table and turns rows into TaskLinks and
 * back. Both reads select the same seven columns, which readLinks takes by position. Storing a set
 * with only zero slots deletes the row, so a task without predecessors and a task without a row
 * read the same.
 */
#include "standin/store/link_store.h"

#include "standin/store/database.h"

namespace standin {

namespace {

TaskLinks readLinks(const Statement& q)
{
    TaskLinks l;
    l.number = static_cast<std::int32_t>(q.integer(0));
    // Column 0 is the task number, so slot i comes from column i + 1: slot 0 from p1, slot 5 from
    // p6.
    for (std::size_t i = 0; i < l.predecessors.size(); ++i)
        l.predecessors[i] = static_cast<std::int32_t>(q.integer(static_cast<int>(i) + 1));
    return l;
}

} // namespace

std::optional<TaskLinks> LinkStore::find(std::int64_t projectId, std::int32_t number)
{
    auto q = m_db.prepare("SELECT number, p1, p2, p3, p4, p5, p6 FROM links WHERE project_id = ? AND number = ?");
    q.bind(0, projectId).bind(1, number);
    if (!q.step())
        return std::nullopt;
    return readLinks(q);
}

std::vector<TaskLinks> LinkStore::list(std::int64_t projectId)
{
    auto q = m_db.prepare("SELECT number, p1, p2, p3, p4, p5, p6 FROM links WHERE project_id = ? ORDER BY number");
    q.bind(0, projectId);
    std::vector<TaskLinks> out;
    while (q.step())
        out.push_back(readLinks(q));
    return out;
}

void LinkStore::put(std::int64_t projectId, const TaskLinks& links)
{
    if (links.empty()) {
        m_db.prepare("DELETE FROM links WHERE project_id = ? AND number = ?")
            .bind(0, projectId)
            .bind(1, links.number)
            .run();
        return;
    }
    auto q = m_db.prepare("INSERT OR REPLACE INTO links (project_id, number, p1, p2, p3, p4, p5, p6) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    q.bind(0, projectId).bind(1, links.number);
    // Parameters 0 and 1 are taken, so slot 0 goes to parameter 2 and slot 5 to parameter 7.
    for (std::size_t i = 0; i < links.predecessors.size(); ++i)
        q.bind(static_cast<int>(i) + 2, links.predecessors[i]);
    q.run();
}

void LinkStore::removeAll(std::int64_t projectId)
{
    m_db.prepare("DELETE FROM links WHERE project_id = ?").bind(0, projectId).run();
}

} // namespace standin
