#pragma once

#include <optional>
#include <string>

namespace testsupport {

// A session the fake servers know, for the length of one test: project "prj", user "usr", password
// "pw", server 127.0.0.1 port 6900, with local time in UTC so that times read the same on every
// machine. The time zone before it comes back on destruction.
class KnownSession {
public:
    KnownSession();
    ~KnownSession();
    KnownSession(const KnownSession&) = delete;
    KnownSession& operator=(const KnownSession&) = delete;

private:
    std::optional<std::string> m_savedTz;
};

} // namespace testsupport
