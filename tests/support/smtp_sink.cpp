/*
 * Plays a scripted mail server on a thread of its own: the constructor opens the listener and
 * starts serve(), which takes one connection, records what arrives and answers from the replies in
 * their order. The mutex guards the recorded bytes and the two flags; the replies and the listener
 * are set before the thread starts, so it reads them without the lock. received() waits for the
 * flag that serve() sets as its last step, and the destructor sets the other one to end the loop
 * before it joins the thread.
 */
#include "tests/support/smtp_sink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

SmtpSink::SmtpSink(std::vector<SmtpReply> replies)
    : m_replies(std::move(replies))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // With port 0 the kernel picks a free port; getsockname() below tells which.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(m_listener, 1) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("SmtpSink: cannot listen on 127.0.0.1");
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { serve(); });
}

SmtpSink::~SmtpSink()
{
    {
        std::lock_guard lock(m_mutex);
        // serve() looks at this flag when 100 ms pass without input. If no client ever came, it
        // still sits in accept(), which the shutdown below wakes, or the join would hang.
        m_stopping = true;
    }
    ::shutdown(m_listener, SHUT_RDWR);
    m_thread.join();
    ::close(m_listener);
}

std::string SmtpSink::received() const
{
    std::unique_lock lock(m_mutex);
    // The wait gives up the mutex, so serve() can go on appending; after five seconds the bytes so
    // far are returned.
    m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_done; });
    return m_received;
}

bool SmtpSink::sendReply(int fd, const SmtpReply& reply)
{
    for (const std::string& piece : reply.pieces) {
        if (reply.pause.count() > 0)
            std::this_thread::sleep_for(reply.pause);
        // MSG_NOSIGNAL turns a client that has gone into an error here, where SIGPIPE would end
        // the test process.
        if (::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(piece.size()))
            return false;
    }
    return true;
}

void SmtpSink::serve()
{
    const int fd = ::accept(m_listener, nullptr, nullptr);
    if (fd >= 0) {
        std::size_t next = 0;
        bool silent = false;
        auto reply = [&] {
            // Silence lasts once it begins. The empty string returned then can't begin with 354,
            // so a silent sink never starts reading a message.
            if (silent || next >= m_replies.size() || m_replies[next].pieces.empty()) {
                silent = true;
                return std::string();
            }
            const SmtpReply& r = m_replies[next++];
            sendReply(fd, r);
            // Joined again for the caller, as the pieces may split the code itself, such as "3"
            // and "54".
            std::string whole;
            for (const std::string& piece : r.pieces)
                whole += piece;
            return whole;
        };
        reply(); // greeting
        std::string pending;
        bool inData = false;
        char buffer[4096];
        for (;;) {
            pollfd p{ fd, POLLIN, 0 };
            if (::poll(&p, 1, 100) == 0) {
                std::lock_guard lock(m_mutex);
                if (m_stopping)
                    break;
                continue;
            }
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            {
                std::lock_guard lock(m_mutex);
                m_received.append(buffer, static_cast<std::size_t>(n));
            }
            pending.append(buffer, static_cast<std::size_t>(n));
            // One read may bring several lines or part of one: full lines are answered in turn,
            // and the rest stays in pending for the next read.
            for (;;) {
                if (inData) {
                    const std::size_t end = pending.find("\r\n.\r\n");
                    if (end == std::string::npos)
                        break;
                    // For a message "Hi", pending is "\r\nHi\r\n.\r\n": the mark is found at 4,
                    // and the 4 + 5 = 9 bytes up to its end go.
                    pending.erase(0, end + 5);
                    inData = false;
                    reply();
                    continue;
                }
                const std::size_t lf = pending.find('\n');
                if (lf == std::string::npos)
                    break;
                const std::string line = pending.substr(0, lf + 1);
                pending.erase(0, lf + 1);
                const std::string first = reply();
                // The message follows at once; its end mark begins with the line end before it.
                if (line == "DATA\r\n" && first.rfind("354", 0) == 0) {
                    inData = true;
                    // With this an empty message, sent as ".\r\n" alone, is found too. Only
                    // pending gets the extra bytes, not the record.
                    pending.insert(0, "\r\n");
                }
            }
        }
        ::close(fd);
    }
    std::lock_guard lock(m_mutex);
    m_done = true;
    m_changed.notify_all();
}

} // namespace testsupport
