#include "planstore/server_plan.h"

#include "core/server/server_error.h"
#include "planstore/plan_server.h"
#include "planstore/task_records.h"
#include "serverapi/wire/result_codes.h"

namespace dravik {

using ombrix::kProjectLocked;
using ombrix::kServerOk;

std::optional<ServerPlan::ReadFailure> ServerPlan::read(PlanServer& server, const Session& session)
{
    clear();
    QList<TaskListRecord> records;
    int count = 0;
    if (!server.ListReports(records, count))
        return ReadFailure{ QStringLiteral("data"), count, count == kProjectLocked };
    if (!FilterTaskRecords(records))
        records.clear();
    setRecords(std::move(records));
    m_recordsRead = true;

    // The links and the resources as the server holds them now, so that what another session did to
    // them stays.
    QList<PredecessorRecord> links;
    int linkCount = 0;
    if (!server.GetPredecessorList(links, linkCount, false))
        return ReadFailure{ QStringLiteral("the predecessor links"), linkCount, linkCount == kProjectLocked };
    setLinks(std::move(links));

    int result = kServerOk;
    QList<AssignmentEntry> assignments = server.GetResourceAssignments(&result);
    if (CServerError::isNoConnection(result))
        return ReadFailure{ QStringLiteral("the resource assignments"), result, false };
    // A record the server refused is no list of assignments: this plan's own are written as they are.
    setAssignments(std::move(assignments), result == kServerOk);

    QList<TaskListRecord> deleted;
    int deletedCount = 0;
    if (server.ListDeletedRecords(deleted, deletedCount))
        setDeletedRecords(std::move(deleted));
    CWorkCalendar calendar;
    if (server.readCalendar(calendar, session))
        setCalendar(std::move(calendar));
    setRates(server.readResourceRates());
    return std::nullopt;
}

void ServerPlan::clear()
{
    // Emptied with their room: a list's clear() keeps it, and a large plan's read is as large as the
    // plan.
    m_records = {};
    m_recordIndex.clear();
    m_links = {};
    m_linkIndex.clear();
    m_assignments = {};
    m_assignmentsOf.clear();
    m_recordsRead = false;
    m_assignmentsRead = false;
    m_deletedRecords = {};
    m_calendar.reset();
    m_rates.reset();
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
