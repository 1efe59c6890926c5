/*
 * Starts the test program's QApplication on first use and builds task records on top of the plan
 * fixture's, adding the status.
 */
#include "tests/tasklist/tasklist_fixture.h"

namespace tasklisttest {

QApplication& app()
{
    // QApplication keeps using argc and argv after its constructor returns, so they must live as
    // long as it does.
    static int argc = 1;
    static char name[] = "tasklist_tests";
    static char* argv[] = { name, nullptr };
    static QApplication* instance = [] {
        // The platform is chosen while QApplication is constructed, so the variable has to be set
        // before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora-tests"));
        QCoreApplication::setApplicationName(QStringLiteral("tasklist-tests"));
        return new QApplication(argc, argv);
    }();
    return *instance;
}

dravik::CTaskRecord TaskListTest::Task(int no, const QString& name, int status, const QString& owner)
{
    // The record number follows the task number: task 3 gets 100013.
    dravik::CTaskRecord t = plantest::PlanTest::Task(no, name, 100010 + no, owner);
    t.m_nStatus = status;
    return t;
}

} // namespace tasklisttest
