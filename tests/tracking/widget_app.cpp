/*
 * Builds the test program's QApplication on the first call and returns that same object on later
 * calls.
 */
#include "tests/tracking/widget_app.h"

namespace trackingtest {

QApplication& app()
{
    // QApplication keeps a reference to argc and uses argv for its whole life, so both are static.
    static int argc = 1;
    static char name[] = "tracking_tests";
    static char* argv[] = { name, nullptr };
    static QApplication* instance = [] {
        // Qt reads this variable while QApplication is constructed, so it must be set first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora-tests"));
        QCoreApplication::setApplicationName(QStringLiteral("tracking-tests"));
        return new QApplication(argc, argv);
    }();
    return *instance;
}

} // namespace trackingtest
