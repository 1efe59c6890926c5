#pragma once

#include <QApplication>

namespace restest {

// The one QApplication of the test program, on the offscreen platform the test environment sets.
inline QApplication& app()
{
    static int argc = 1;
    static char name[] = "resources_tests";
    static char* argv[] = { name, nullptr };
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A base that makes the application exist before any widget member of a fixture.
struct WithApp {
    WithApp() { app(); }
};

} // namespace restest
