#include "bench/seeded_standin.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "bench/bench_home.h"
#include "bench/plan_seed.h"
#include "core/session.h"
#include "tests/support/temp_admin_account.h"

namespace benchhome {

SeededStandin::SeededStandin(
    const std::string& databaseName, const QString& project, int tasks, benchseed::ShapeKind kind)
    : m_project(project)
{
    BenchHome& home = BenchHome::get();
    testsupport::StandinProcess::Options options;
    options.database = home.file(databaseName);
    const auto started = std::chrono::steady_clock::now();
    benchseed::writePlan(options.database, { project.toStdString(), home.admin().userId(), tasks, 9, kind });
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::fprintf(stderr, "seeded %d tasks (%s) in %.1f s\n", tasks, benchseed::shapeName(kind), took.count());
    m_process = std::make_unique<testsupport::StandinProcess>(options);
}

void SeededStandin::activate() const
{
    BenchHome::get().pointSessionAt(m_process->port(), m_project);
    dravik::session().userRole = dravik::Session::kAdministrator;
}

} // namespace benchhome
