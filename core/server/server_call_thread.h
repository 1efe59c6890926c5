#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace dravik {

// The thread the program's server calls run on, so that the thread that made a call can go on
// serving its windows while the call waits for the server. It runs one call at a time; it starts
// with the first call and ends with the program.
class ServerCallThread {
public:
    static ServerCallThread& instance();

    ~ServerCallThread();
    ServerCallThread(const ServerCallThread&) = delete;
    ServerCallThread& operator=(const ServerCallThread&) = delete;

    // Runs call on the thread. When it has returned, done runs there too, and finished() is true
    // from the moment done has returned. The caller waits for one call to finish before it starts
    // the next; both functions must stay valid until then.
    void start(const std::function<void()>& call, const std::function<void()>& done);
    // Waits for the call for at most timeout; true once it has finished.
    bool waitFor(std::chrono::milliseconds timeout);
    bool finished();

private:
    ServerCallThread();
    void serve();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<void()>* m_call = nullptr;
    const std::function<void()>* m_done = nullptr;
    bool m_finished = true;
    bool m_ending = false;
    std::thread m_thread;
};

} // namespace dravik
