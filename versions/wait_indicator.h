#pragma once

namespace dravik {

// What the user sees while a version operation waits for the server: the dialogs show their wait
// box, tests record the calls. show() returns once the box is on the screen.
class WaitIndicator {
public:
    virtual ~WaitIndicator() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
};

// Shows the indicator (when there is one) for the life of a scope.
class WaitScope {
public:
    explicit WaitScope(WaitIndicator* indicator)
        : m_indicator(indicator)
    {
        if (m_indicator)
            m_indicator->show();
    }
    ~WaitScope() { end(); }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

    void end()
    {
        if (m_indicator)
            m_indicator->hide();
        m_indicator = nullptr;
    }

private:
    WaitIndicator* m_indicator;
};

} // namespace dravik
