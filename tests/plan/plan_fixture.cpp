/*
 * Puts the program into the state a plan test starts from and builds tasks that look freshly
 * loaded. Task fills in the values and passes them to asBase, which takes the server print from
 * the packed record and then makes the loaded values equal the current ones, so a task differs
 * from its base only once a test edits it.
 */
#include "core/model/open_project.h"
#include "tests/plan/plan_fixture.h"

#include "core/model/project_info_record.h"
#include "core/session.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "planstore/task_saved_fields.h"
#include "planstore/task_record_packer.h"
#include "planstore/task_records.h"

namespace plantest {

PlanTest::PlanTest()
    : m_scope(m_prompt)
{
    // The members are built before this body runs, so the role set here replaces the one m_session
    // logged in with.
    dravik::session().userRole = dravik::Session::kProjectManager;
    dravik::statusTables().fillDefaults();
}

PlanTest::~PlanTest()
{
    dravik::statusTables().clear();
}

dravik::CTaskRecord PlanTest::Task(int no, const QString& name, int reportNo, const QString& owner)
{
    dravik::CTaskRecord t;
    t.m_nReportNo = reportNo;
    t.m_nTaskNo = t.m_nRow = no;
    t.m_strName = name;
    t.m_strLastSaver = QStringLiteral("usr"); // the session's user, who stored what Seed puts on the server
    t.m_strOwner = owner;
    t.m_strCost = QStringLiteral("0.000");
    t.m_nPriority = 3;
    t.m_tPlannedStart = day(no);
    t.m_tPlannedEnd = day(no + 1);
    t.m_strPlannedDays = QStringLiteral("2");
    if (!owner.isEmpty())
        t.m_assignments.push_back({ owner, 1, 0.0, true });
    return asBase(t);
}

dravik::CTaskRecord PlanTest::asBase(dravik::CTaskRecord t)
{
    // The print depends on the role in force at this call.
    t.m_nServerPrint = dravik::recordPrint(packed(t), dravik::session().userRole);
    dravik::setBaseToCurrent(t);
    dravik::setBaseAsWritten(t);
    t.m_baseAssignments = t.m_assignments;
    return t;
}

dravik::TaskListRecord PlanTest::packed(const dravik::CTaskRecord& t)
{
    return dravik::TaskRecordPacker::pack(t, dravik::PackVariant::Modify, dravik::session().userId);
}

const dravik::CTaskRecord& PlanTest::plan(int no)
{
    return dravik::g_taskList.at(dravik::g_taskList.indexOfTaskNo(no));
}

} // namespace plantest
