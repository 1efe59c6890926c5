#include "tests/planstore/plan_merge_fixture.h"

#include "core/model/open_project.h"
#include "core/model/status_tables.h"
#include "core/session.h"
#include "planstore/plan_loader.h"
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
        plan[i].m_bSummary = i + 1 < plan.size() && plan[i + 1].m_nLevel > plan[i].m_nLevel;
        if (plan[i].m_bSummary)
            plan[i].m_strOwner.clear();
    }
    return plan;
}

struct ServerForm {
    QList<dravik::TaskListRecord> records;
    QList<dravik::PredecessorRecord> links;
    QList<dravik::AssignmentEntry> assignments; // last line first, as the record is read
};

ServerForm serverForm(const std::vector<CTaskRecord>& plan, const QString& savedBy)
{
    ServerForm form;
    std::map<int, int> reportOf;
    for (const CTaskRecord& t : plan)
        reportOf[t.m_nTaskNo] = t.m_nReportNo;
    for (const CTaskRecord& t : withSummaries(plan)) {
        form.records.append(dravik::CTaskRecordPacker::pack(t, dravik::PackVariant::Modify, savedBy));
        dravik::PredecessorRecord link;
        link.reportNo = t.m_nReportNo;
        std::size_t slot = 0;
        for (int no : t.m_preds.taskNo)
            if (no > 0)
                link.predecessors[slot++] = reportOf.at(no);
        if (slot > 0)
            form.links.append(link);
        for (const dravik::TaskResourceAssignment& a : t.m_assignments)
            form.assignments.prepend({ t.m_nReportNo, a.m_strResourceId, a.m_nUnits, a.m_dCost, a.m_bOwner });
    }
    return form;
}

} // namespace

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
    t.m_tPlannedStart = day(no);
    t.m_tPlannedEnd = day(no + 1);
    return t;
}

CTaskRecord& in(Plan& plan, int no)
{
    return *std::find_if(plan.begin(), plan.end(), [no](const CTaskRecord& t) { return t.m_nTaskNo == no; });
}

void link(CTaskRecord& task, int predecessorNo)
{
    *std::find(task.m_preds.taskNo.begin(), task.m_preds.taskNo.end(), 0) = predecessorNo;
}

void assign(CTaskRecord& task, const char* resource, double amount)
{
    const QString id = QString::fromLatin1(resource);
    task.m_assignments.push_back({ id, 1, amount, id == task.m_strOwner });
}

void PlanMergeTest::load(const Plan& base)
{
    const ServerForm form = serverForm(base, dravik::session().userId);
    dravik::PlanLoader loader(list(), dravik::openProject().deletedReports(), dravik::session().userRole);
    loader.buildTaskList(form.records, form.links, dravik::session().userRole);
    loader.attachAssignments(form.assignments);
    m_loadedRecords.assign(form.records.begin(), form.records.end());
    // What the merge takes from the server, when a case sets nothing else: the plan as loaded.
    serverHolds(base);
}

void PlanMergeTest::serverHolds(const Plan& theirs)
{
    ServerForm form = serverForm(theirs, QStringLiteral("bob"));
    for (dravik::TaskListRecord& r : form.records) {
        const auto loaded = std::find_if(m_loadedRecords.begin(), m_loadedRecords.end(),
            [&r](const dravik::TaskListRecord& l) { return l.reportNo == r.reportNo; });
        if (loaded == m_loadedRecords.end())
            continue;
        dravik::TaskListRecord asSaved = r;
        asSaved.savedBy = loaded->savedBy;
        if (asSaved == *loaded)
            r = *loaded;
    }
    m_theirs.clear();
    m_theirs.setRecords(form.records);
    m_theirs.setLinks(form.links);
    m_theirs.setAssignments(form.assignments, true);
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
    t->m_preds.setName(static_cast<int>(slot - t->m_preds.taskNo.begin()), name);
}

void deleteMine(int no)
{
    dravik::COpenProject& project = dravik::openProject();
    const qsizetype pos = list().indexOfTaskNo(no);
    project.deletedReports().append(list().at(pos).m_nReportNo);
    project.deletedTasks().insert(list().at(pos).m_nReportNo, list().at(pos));
    list().removeAt(pos);
}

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
