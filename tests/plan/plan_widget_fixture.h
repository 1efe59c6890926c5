#pragma once

#include <QApplication>

namespace plantest {

// The one QApplication of the test program, on the offscreen platform.
QApplication& app();

} // namespace plantest
