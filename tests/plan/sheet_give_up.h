#pragma once

#include <QString>
#include <QTimer>

#include <functional>

namespace plantest {

// A sheet still waiting for keys once the time allowed is out is given up, and what its focused field
// held is kept: a test whose keys were lost fails, naming what arrived, instead of hanging. It starts
// counting when made, so that a sheet whose own loop holds the test is given up too.
class SheetGiveUp {
public:
    explicit SheetGiveUp(int allowedMs = 20000);

    // Lets the program run until done() holds and no sheet is open, or the time is out.
    void runUntil(const std::function<bool()>& done);
    // Null while no sheet was given up.
    const QString& leftOpen() const { return m_leftOpen; }

private:
    QTimer m_timer;
    QString m_leftOpen;
};

} // namespace plantest
