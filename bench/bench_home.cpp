#include "bench/bench_home.h"

#include <cstdlib>

#include "core/session.h"
#include "core/model/status_tables.h"

namespace benchhome {

BenchHome& BenchHome::get()
{
    static BenchHome home;
    return home;
}

BenchHome::BenchHome()
{
    std::filesystem::copy_file(DRAVIK_BUILD_REGISTRY, dir_.file("registry"));
    ::setenv("DRAVIK_REGISTRY", dir_.file("registry").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", dir_.file("data").c_str(), 1);
    admin_ = std::make_unique<testsupport::TempAdminAccount>();
    std::filesystem::create_directories(dir_.file("work"));
    dravik::statusTables().fillDefaults();
}

void BenchHome::pointSessionAt(int port, const QString& project) const
{
    dravik::Session& s = dravik::session();
    s.serverHost = QStringLiteral("127.0.0.1");
    s.serverPort = port;
    s.userId = QString::fromStdString(admin_->userId());
    s.password = QString::fromStdString(admin_->password());
    s.project = project;
}

} // namespace benchhome
