#pragma once

#include <QString>

namespace dravik {

// What the plan commit shows while it runs: the progress dialog in the program, nothing in tests.
class CommitProgress {
public:
    virtual ~CommitProgress() = default;

    // Shows the window with a bar running from 1 to range.
    virtual void start(int range, const QString& title, const QString& caption, const QString& status) = 0;
    virtual void setStatus(const QString& status) = 0;
    virtual void step(int count) = 0;
    // Closes the window; before any message box of the commit's own.
    virtual void finish() = 0;
};

} // namespace dravik
