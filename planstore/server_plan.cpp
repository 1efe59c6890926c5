#include "planstore/server_plan.h"

namespace dravik {

void ServerPlan::clear()
{
    m_records.clear();
    m_recordIndex.clear();
    m_links.clear();
    m_linkIndex.clear();
    m_assignments.clear();
    m_assignmentsOf.clear();
    m_recordsRead = false;
    m_assignmentsRead = false;
}

void ServerPlan::setRecords(QList<TaskListRecord> records)
{
    m_records = std::move(records);
    m_recordIndex.clear();
    m_recordIndex.reserve(m_records.size());
    // Backwards, so that the first record of a report number is the one kept.
    for (qsizetype i = m_records.size() - 1; i >= 0; --i)
        m_recordIndex.insert(m_records.at(i).reportNo, i);
}

const TaskListRecord* ServerPlan::findRecord(int reportNo) const
{
    const auto it = m_recordIndex.constFind(reportNo);
    return it == m_recordIndex.constEnd() ? nullptr : &m_records.at(*it);
}

void ServerPlan::setLinks(QList<PredecessorRecord> links)
{
    m_links = std::move(links);
    m_linkIndex.clear();
    for (qsizetype i = m_links.size() - 1; i >= 0; --i)
        m_linkIndex.insert(m_links.at(i).reportNo, i);
}

const PredecessorRecord* ServerPlan::findLink(int reportNo) const
{
    const auto it = m_linkIndex.constFind(reportNo);
    return it == m_linkIndex.constEnd() ? nullptr : &m_links.at(*it);
}

PredecessorReports ServerPlan::predecessorsOf(int reportNo) const
{
    const PredecessorRecord* link = findLink(reportNo);
    return link ? link->predecessors : PredecessorReports{};
}

void ServerPlan::setAssignments(QList<AssignmentEntry> entries, bool read)
{
    m_assignments = std::move(entries);
    m_assignmentsRead = read;
    m_assignmentsOf.clear();
    if (m_assignmentsRead)
        for (qsizetype e = m_assignments.size() - 1; e >= 0; --e) {
            const AssignmentEntry& entry = m_assignments.at(e);
            m_assignmentsOf[entry.reportNo].push_back(
                TaskResourceAssignment{ entry.resourceId, entry.units, entry.amount, false });
        }
}

} // namespace dravik
