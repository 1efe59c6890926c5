#pragma once

#include <chrono>
#include <functional>

namespace dravik {

// How the program waits for one server call. The call runs on the server-call thread while the
// thread that made it waits. An answer within a moment lets no event in, so the ordinary call
// behaves as a plain synchronous one. After that the windows are repainted and the window manager
// answered, but user input stays queued, so no command (and no second server call) starts from the
// program's windows. Once the call has waited a second, the installed ServerWaitNotice says that the
// program waits for the Quorvex Server and offers Cancel; Cancel ends the call itself through the
// dispatch object (its connection is closed), and the caller reads the failure as it reads the
// deadline's. The module's one connection per call and its deadline are untouched.
//
// Server calls made from another thread, or before the program has an event loop, run directly on
// the caller's thread.
class ServerCallWait {
public:
    static constexpr std::chrono::milliseconds kQuietWait{ 50 };
    static constexpr std::chrono::milliseconds kNoticeAfter{ 1000 };

    enum class Outcome {
        Ended, // the call ran to its end
        Cancelled, // the call ran, but the user stopped waiting for it: a failure it reports is the wait's end
        NotStarted, // another call was waiting: nothing ran
        Stopped, // the user stopped the batch it belongs to: nothing ran
    };

    // Runs call (the invocation of one member) and waits for it as above; cancel, when there is one,
    // ends it from this thread. An exception the call throws comes out here.
    static Outcome run(const std::function<void()>& call, const std::function<void()>& cancel);
};

// The server calls of one command of many calls (a save, a plan load). Once the user has stopped
// waiting for one of them, the rest of them do not start (ServerCallWait::Outcome::Stopped): one
// Cancel stops the command, instead of the next call keeping the user waiting again. Batches nest;
// the outermost one's end lets calls start again. A batch holds the calls of the event loop it was
// begun in: a modal dialog the command opens is the user's own, and its presses call the server
// afresh whatever was stopped before it or inside it.
class ServerCallBatch {
public:
    ServerCallBatch();
    ~ServerCallBatch();
    ServerCallBatch(const ServerCallBatch&) = delete;
    ServerCallBatch& operator=(const ServerCallBatch&) = delete;
};

// While one is held, calls start even in a batch the user stopped: what a stopped command must still
// undo on the server (the project's update lock it took) is not left behind by the Cancel that
// stopped it.
class ServerCallCleanup {
public:
    ServerCallCleanup();
    ~ServerCallCleanup();
    ServerCallCleanup(const ServerCallCleanup&) = delete;
    ServerCallCleanup& operator=(const ServerCallCleanup&) = delete;
};

} // namespace dravik
