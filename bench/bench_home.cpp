/*
 * Gives a benchmark process its own registry, settings and data folders through environment
 * variables, and points the session at a local server.
 */
#include "bench/bench_home.h"

#include <cstdlib>

#include "core/session.h"
#include "core/model/status_tables.h"

namespace benchhome {

BenchHome& BenchHome::get()
{
    // Built on the first call, so that call has to come before code that reads these variables.
    static BenchHome home;
    return home;
}

BenchHome::BenchHome()
{
    std::filesystem::copy_file(DRAVIK_BUILD_REGISTRY, m_dir.file("registry"));
    ::setenv("DRAVIK_REGISTRY", m_dir.file("registry").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", m_dir.file("config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", m_dir.file("data").c_str(), 1);
    m_admin = std::make_unique<testsupport::TempAdminAccount>();
    std::filesystem::create_directories(m_dir.file("work"));
    dravik::statusTables().fillDefaults();
}

// Sets where and as whom to sign in; the user's role is left untouched for the login to settle.
void BenchHome::pointSessionAt(int port, const QString& project) const
{
    dravik::Session& s = dravik::session();
    s.serverHost = QStringLiteral("127.0.0.1");
    s.serverPort = port;
    s.userId = QString::fromStdString(m_admin->userId());
    s.password = QString::fromStdString(m_admin->password());
    s.project = project;
}

} // namespace benchhome
