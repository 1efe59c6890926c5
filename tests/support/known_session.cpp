/*
 * Fills the session that dravik::session() returns with fixed values and moves the process to UTC,
 * keeping the earlier TZ for the destructor.
 */
#include "tests/support/known_session.h"

#include "core/session.h"

#include <QString>

#include <cstdlib>
#include <ctime>

namespace testsupport {

KnownSession::KnownSession()
{
    if (const char* tz = std::getenv("TZ"))
        m_savedTz = tz;
    setenv("TZ", "UTC", 1);
    // The C library takes up a changed TZ for certain only through this call.
    tzset();
    dravik::Session& s = dravik::session();
    s.serverHost = QStringLiteral("127.0.0.1");
    s.serverPort = 6900;
    s.project = QStringLiteral("prj");
    s.userId = QStringLiteral("usr");
    s.password = QStringLiteral("pw");
}

KnownSession::~KnownSession()
{
    // A TZ that was absent is removed again, since an empty one would not mean the same.
    if (m_savedTz)
        setenv("TZ", m_savedTz->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace testsupport
