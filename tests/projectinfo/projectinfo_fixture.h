#pragma once

#include <QApplication>

namespace projectinfotest {

// The one QApplication of the test program, on the offscreen platform the test environment sets.
inline QApplication& app()
{
    static int argc = 1;
    static char name[] = "projectinfo_tests";
    static char* argv[] = { name, nullptr };
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace projectinfotest
