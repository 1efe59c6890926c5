#pragma once

#include <QString>

#include <functional>

namespace dravik {

// What the user sees of a server call that keeps the program waiting. The core decides when (see
// ServerCallWait); the shell shows a small window, tests answer from a script. Installed like the
// prompt; while none is, a call simply waits for its answer or its deadline.
class ServerWaitNotice {
public:
    virtual ~ServerWaitNotice() = default;

    // The call has waited long enough to be told: say that the program waits for the Quorvex Server
    // and offer Cancel. cancel (run on this thread, returning at once) ends the wait; it stays valid
    // until hide().
    virtual void show(const std::function<void()>& cancel) = 0;
    // The call has ended, answered or not; drop cancel.
    virtual void hide() = 0;
};

// The installed notice, or nullptr.
ServerWaitNotice* serverWaitNotice();
// Installs a notice (the caller keeps it alive); nullptr removes it. Returns the previous one.
ServerWaitNotice* setServerWaitNotice(ServerWaitNotice* notice);

// What the program waits for, as the notice words it: the Quorvex Server, unless a WaitingForScope
// says otherwise (another program of this user, whose save the program waits out).
QString waitingForText();
QString serverWaitText(); // "Waiting for the Quorvex Server..."

class WaitingForScope {
public:
    explicit WaitingForScope(QString text);
    ~WaitingForScope();
    WaitingForScope(const WaitingForScope&) = delete;
    WaitingForScope& operator=(const WaitingForScope&) = delete;

private:
    QString m_previous;
};

// Installs a notice for the life of a scope and then puts the previous one back.
class ServerWaitNoticeScope {
public:
    explicit ServerWaitNoticeScope(ServerWaitNotice& notice)
        : m_previous(setServerWaitNotice(&notice))
    {
    }
    ~ServerWaitNoticeScope() { setServerWaitNotice(m_previous); }
    ServerWaitNoticeScope(const ServerWaitNoticeScope&) = delete;
    ServerWaitNoticeScope& operator=(const ServerWaitNoticeScope&) = delete;

private:
    ServerWaitNotice* m_previous;
};

} // namespace dravik
