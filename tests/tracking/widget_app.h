#pragma once

#include <QApplication>

namespace trackingtest {

// The one QApplication of the test program, on the offscreen platform.
QApplication& app();

} // namespace trackingtest
