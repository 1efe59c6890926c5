#pragma once

#include "core/prompt.h"

#include <QString>

namespace dravik {

// What the plan save shows while it runs: the progress dialog in the program, nothing in tests.
class PlanSaveProgress {
public:
    virtual ~PlanSaveProgress() = default;

    // Shows the window with a bar running from 1 to range. Started again while it is up, the same
    // window takes the new range and texts.
    virtual void start(int range, const QString& title, const QString& caption, const QString& status) = 0;
    virtual void setStatus(const QString& status) = 0;
    virtual void step(int count) = 0;
    // Closes the window; before any message box of the save's own.
    virtual void finish() = 0;
    // A question or a message is about to be shown: the window steps out of its way, and comes back
    // once it was answered, so that nothing the user must answer lies behind it.
    virtual void stepAside() { }
    virtual void comeBack() { }
};

// Moves the progress window (when there is one) out of the way of every box shown while the result
// is installed, and back after it.
inline PromptAside progressAside(PlanSaveProgress* progress)
{
    return PromptAside(
        [progress] {
            if (progress)
                progress->stepAside();
        },
        [progress] {
            if (progress)
                progress->comeBack();
        });
}

// Closes a progress window (when there is one) on every way out of the work that showed it.
class ProgressClosing {
public:
    explicit ProgressClosing(PlanSaveProgress* progress)
        : m_progress(progress)
    {
    }
    ~ProgressClosing()
    {
        if (m_progress)
            m_progress->finish();
    }
    ProgressClosing(const ProgressClosing&) = delete;
    ProgressClosing& operator=(const ProgressClosing&) = delete;

private:
    PlanSaveProgress* m_progress;
};

} // namespace dravik
