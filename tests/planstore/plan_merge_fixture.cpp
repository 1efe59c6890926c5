/*
 * Builds small plans as task records, stores them on an in-memory server and loads them into the
 * open project, so that a merge can be tested with a base plan, this session's changes and another
 * session's changes. load has to run first, because it fills the project and keeps the base
 * records that serverHolds compares with. serverHolds then replaces the server's side, while mine,
 * linkMine and deleteMine change the program-wide open project. picture turns that project's tasks
 * into text lines a test can compare.
 */
#include "tests/planstore/plan_merge_fixture.h"

#include "core/model/open_project.h"
#include "core/model/status_tables.h"
#include "core/session.h"
#include "planstore/plan_loader.h"
#include "core/text/assignment_text.h"
#include "planstore/task_record_packer.h"

#include <algorithm>
#include <map>

namespace planstoretest {

using dravik::CTaskRecord;

namespace {

dravik::CTaskList& list()
{
    return dravik::openProject().taskList();
}

// A summary is a task the next one lies deeper than, as a load finds it; it has no owner.
std::vector<CTaskRecord> withSummaries(std::vector<CTaskRecord> plan)
{
    for (std::size_t i = 0; i < plan.size(); ++i) {
        // Levels 0, 0, 0, 1 make the third task a summary; the last task has no next one and so
        // never becomes one.
        plan[i].m_bSummary = i + 1 < plan.size() && plan[i + 1].m_nLevel > plan[i].m_nLevel;
        if (plan[i].m_bSummary)
            plan[i].m_strOwner.clear();
    }
    return plan;
}

struct ServerForm {
    std::map<int, dravik::TaskListRecord> records;
    QList<dravik::PredecessorRecord> links;
    QList<dravik::AssignmentEntry> lines; // in the order of the assignment text's lines
};

// Splits a plan into records, links and assignment lines, which the server holds separately. The
// plan links tasks by task number and the server by report number, so a predecessor that is not in
// the plan makes reportOf.at throw.
ServerForm serverForm(const Plan& plan)
{
    ServerForm form;
    // Filled for the whole plan first, since a task may name a predecessor that stands after it.
    std::map<int, int> reportOf;
    for (const CTaskRecord& t : plan)
        reportOf[t.m_nTaskNo] = t.m_nReportNo;
    for (const CTaskRecord& t : withSummaries(plan)) {
        form.records[t.m_nReportNo] = dravik::TaskRecordPacker::pack(t, dravik::PackVariant::Modify, QString());
        dravik::PredecessorRecord link;
        link.reportNo = t.m_nReportNo;
        // Counts the slots filled so far, so gaps between the task's predecessors close up and a
        // task without any adds no link record.
        std::size_t slot = 0;
        for (int no : t.m_preds.taskNo)
            if (no > 0)
                link.predecessors[slot++] = reportOf.at(no);
        if (slot > 0)
            form.links.append(link);
        for (const dravik::TaskResourceAssignment& a : t.m_assignments)
            form.lines.append({ t.m_nReportNo, a.m_strResourceId, a.m_nUnits, a.m_dCost, a.m_bOwner });
    }
    return form;
}

} // namespace

// The scope takes m_prompt, which is declared before it and so is built first and destroyed last.
PlanMergeTest::PlanMergeTest()
    : m_scope(m_prompt)
{
    dravik::session().userRole = dravik::Session::kProjectManager;
    dravik::statusTables().fillDefaults();
}

PlanMergeTest::~PlanMergeTest()
{
    dravik::statusTables().clear();
}

// no has to be from 1 to 15: the dates are days of March 2024, and task 16 would end on the 32nd.
CTaskRecord task(int no, const char* name, int level)
{
    CTaskRecord t;
    t.m_nReportNo = kReportBase + no;
    t.m_nTaskNo = t.m_nRow = no;
    t.m_nLevel = level;
    t.m_strName = QString::fromLatin1(name);
    t.m_strCost = QStringLiteral("0.000");
    t.m_nPriority = 3;
    t.m_strPlannedDays = QStringLiteral("2");
    t.m_tPlannedStart = day(2 * no - 1);
    t.m_tPlannedEnd = day(2 * no);
    return t;
}

// no must belong to a task of the plan, as the found iterator is dereferenced at once.
CTaskRecord& in(Plan& plan, int no)
{
    return *std::find_if(plan.begin(), plan.end(), [no](const CTaskRecord& t) { return t.m_nTaskNo == no; });
}

// Takes the first slot that holds 0, so the task must still have one free.
void link(CTaskRecord& task, int predecessorNo)
{
    *std::find(task.m_preds.taskNo.begin(), task.m_preds.taskNo.end(), 0) = predecessorNo;
}

// The owner flag comes from comparing the resource with m_strOwner, so the task's owner has to be
// set before this call.
void assign(CTaskRecord& task, const char* resource, double amount)
{
    const QString id = QString::fromLatin1(resource);
    task.m_assignments.push_back({ id, 1, amount, id == task.m_strOwner });
}

void PlanMergeTest::load(const Plan& base)
{
    const ServerForm form = serverForm(base);
    for (const auto& [reportNo, record] : form.records)
        m_server.put(record, dravik::session().userId);
    m_server.links = form.links;
    m_server.assignmentText = dravik::formatAssignmentText(form.lines);
    m_server.calendar = dravik::openProject().workCalendar();
    // Reads back the server filled above. A fatal assertion needs a function that returns void; on
    // failure it leaves load here, before the base records are kept.
    ASSERT_TRUE(dravik::PlanLoader(dravik::openProject(), dravik::session().userRole, m_server).load());
    m_baseRecords = m_server.records;
    readTheirs();
}

void PlanMergeTest::serverHolds(const Plan& theirs)
{
    const ServerForm form = serverForm(theirs);
    for (const auto& [reportNo, record] : form.records) {
        const auto loaded = m_baseRecords.find(reportNo);
        // Compared with the loaded record's savedBy filled in, so a task that differs in nothing
        // else is not stored again as bob's.
        dravik::TaskListRecord asBase = record;
        asBase.savedBy = loaded == m_baseRecords.end() ? QString() : loaded->second.savedBy;
        if (loaded == m_baseRecords.end() || asBase != loaded->second)
            m_server.put(record, QStringLiteral("bob"));
    }
    // A task the other session deleted: its record names the deleter.
    for (const auto& [reportNo, record] : m_baseRecords)
        if (reportNo > kReportBase && !form.records.contains(reportNo)) {
            m_server.put(record, QStringLiteral("bob"));
            m_server.deleted.insert(reportNo);
        }
    m_server.links = form.links;
    m_server.assignmentText = dravik::formatAssignmentText(form.lines);
    readTheirs();
}

void PlanMergeTest::readTheirs()
{
    m_theirs.clear();
    ASSERT_FALSE(m_theirs.read(m_server, dravik::session()));
}

dravik::CTaskList& tasks()
{
    return dravik::openProject().taskList();
}

dravik::CTaskList::TaskEdit mine(int no)
{
    return list().edit(list().indexOfTaskNo(no));
}

void linkMine(int no, int predecessorNo)
{
    const QString name = list().at(list().indexOfTaskNo(predecessorNo)).m_strName;
    const dravik::CTaskList::TaskEdit t = mine(no);
    const auto slot = std::find(t->m_preds.taskNo.begin(), t->m_preds.taskNo.end(), 0);
    *slot = predecessorNo;
    // The name goes to the same slot index as the number, which keeps the two paired.
    t->m_preds.setName(static_cast<int>(slot - t->m_preds.taskNo.begin()), name);
}

void deleteMine(int no)
{
    dravik::COpenProject& project = dravik::openProject();
    const qsizetype pos = list().indexOfTaskNo(no);
    // The report number and the record are taken while the task still stands at pos, so removeAt
    // has to come last.
    project.deletedReports().append(list().at(pos).m_nReportNo);
    project.deletedTasks().insert(list().at(pos).m_nReportNo, list().at(pos));
    list().removeAt(pos);
}

// Cost, units and priority are not in the line, so plans that differ only in those give the same
// picture. Dates show the day of the month alone.
std::vector<std::string> picture()
{
    std::vector<std::string> lines;
    for (const CTaskRecord& t : list()) {
        QString line = QStringLiteral("%1 %2 L%3%4 %5d %6..%7")
                           .arg(t.m_nTaskNo)
                           .arg(t.m_strName)
                           .arg(t.m_nLevel)
                           .arg(t.m_bSummary ? QStringLiteral(" summary") : QString())
                           .arg(t.m_strPlannedDays)
                           .arg(t.m_tPlannedStart.date().day())
                           .arg(t.m_tPlannedEnd.date().day());
        if (!t.m_strOwner.isEmpty())
            line += QStringLiteral(" owner ") + t.m_strOwner;
        if (std::any_of(t.m_preds.taskNo.begin(), t.m_preds.taskNo.end(), [](int n) { return n > 0; })) {
            line += QStringLiteral(" after");
            for (int n : t.m_preds.taskNo)
                if (n > 0)
                    line += QStringLiteral(" %1").arg(n);
        }
        if (!t.m_assignments.empty()) {
            line += QStringLiteral(" with");
            for (const dravik::TaskResourceAssignment& a : t.m_assignments)
                line += QStringLiteral(" %1%2").arg(a.m_strResourceId, a.m_bOwner ? QStringLiteral("*") : QString());
        }
        lines.push_back(line.toStdString());
    }
    return lines;
}

} // namespace planstoretest
