#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// One reply of the SMTP sink: sent in pieces with a pause before each, so a client meets replies
// split across reads; no pieces means the sink stays silent from here on.
struct SmtpReply {
    std::vector<std::string> pieces;
    std::chrono::milliseconds pause{ 0 };

    static SmtpReply line(std::string text) { return { { std::move(text) + "\r\n" }, {} }; }
    static SmtpReply split(std::vector<std::string> pieces)
    {
        return { std::move(pieces), std::chrono::milliseconds(30) };
    }
    static SmtpReply silent() { return {}; }
};

// A line-based SMTP server on 127.0.0.1 and a port of its own, for one connection: it sends the first
// reply as the greeting, then one reply for each command line it receives; after a "DATA" line that
// it answered with 354 it reads the message up to "\r\n.\r\n" before the next reply. It records every
// byte it received.
class SmtpSink {
public:
    explicit SmtpSink(std::vector<SmtpReply> replies);
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    int port() const { return m_port; }
    // What the client sent, once it closed the connection (or after a few seconds).
    std::string received() const;

private:
    void serve();
    bool sendReply(int fd, const SmtpReply& reply);
    std::vector<SmtpReply> m_replies;
    int m_listener = -1;
    int m_port = 0;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::string m_received;
    bool m_done = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace testsupport
