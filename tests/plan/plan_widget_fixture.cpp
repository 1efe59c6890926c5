/*
 * Builds the application on the first call; later calls return the same object.
 */
#include "tests/plan/plan_widget_fixture.h"

namespace plantest {

QApplication& app()
{
    // QApplication keeps referring to argc and argv, so they must outlive it.
    static int argc = 1;
    static char name[] = "plan_tests";
    static char* argv[] = { name, nullptr };
    static QApplication* instance = [] {
        // Must precede the constructor, which picks the platform from it.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora-tests"));
        QCoreApplication::setApplicationName(QStringLiteral("plan-tests"));
        return new QApplication(argc, argv);
    }();
    return *instance;
}

} // namespace plantest
