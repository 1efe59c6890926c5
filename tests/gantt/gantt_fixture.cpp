/*
 * Prepares the process for chart tests: one QApplication made on first use, a chosen time zone and
 * filled status tables, plus helpers that build task records and append them to the global list.
 * The constructor changes process-wide state; the destructor puts the zone back and clears the
 * tables.
 */
#include "tests/gantt/gantt_fixture.h"

#include "core/model/open_project.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"

#include <cstdlib>
#include <ctime>

namespace gantttest {

QApplication& app()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, hence static.
    static int argc = 1;
    static char name[] = "gantt_tests";
    static char* argv[] = { name, nullptr };
    static QApplication* instance = [] {
        // The platform is chosen in the QApplication constructor, so this has to come first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora-tests"));
        QCoreApplication::setApplicationName(QStringLiteral("gantt-tests"));
        return new QApplication(argc, argv);
    }();
    return *instance;
}

GanttTest::GanttTest(const char* zone)
{
    // Kept apart from the value, because an empty TZ is not the same as none.
    m_hadTz = qEnvironmentVariableIsSet("TZ");
    m_oldTz = qgetenv("TZ");
    setenv("TZ", zone, 1);
    tzset();
    dravik::statusTables().fillDefaults();
}

GanttTest::~GanttTest()
{
    dravik::statusTables().clear();
    if (m_hadTz)
        setenv("TZ", m_oldTz.constData(), 1);
    else
        unsetenv("TZ");
    tzset();
}

dravik::CTaskRecord GanttTest::Task(int no, const QDate& start, const QDate& end, std::initializer_list<int> preds)
{
    dravik::CTaskRecord t;
    t.m_nReportNo = 100010 + no;
    t.m_nTaskNo = no;
    t.m_nRow = no;
    t.m_strName = QStringLiteral("Task %1").arg(no);
    t.m_tPlannedStart = QDateTime(start, QTime(0, 0));
    t.m_tPlannedEnd = QDateTime(end, QTime(0, 0));
    // Both end days count: 4 to 6 March gives 3.
    t.m_strPlannedDays = QString::number(start.daysTo(end) + 1);
    t.m_strCost = QStringLiteral("0.000");
    int slot = 0;
    for (int p : preds) {
        t.m_preds.taskNo[size_t(slot)] = p;
        t.m_preds.name[size_t(slot)] = QStringLiteral("Task %1").arg(p);
        ++slot;
    }
    return t;
}

void GanttTest::add(const dravik::CTaskRecord& task)
{
    dravik::g_taskList.append(task);
}

} // namespace gantttest
