#include "bench/seeded_standin.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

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

double SeededStandin::cpuSeconds() const
{
    std::ifstream stat("/proc/" + std::to_string(m_process->pid()) + "/stat");
    const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command's name, in parentheses, may hold spaces: the fields are counted after its end.
    const std::size_t end = line.rfind(')');
    // An unreadable stat file leaves the line empty, so no parenthesis is found and the reading is
    // zero.
    if (end == std::string::npos)
        return 0.0;
    // Skipping the parenthesis and the space after it makes the state letter, field 3 of the line,
    // the first one read.
    std::istringstream fields(line.substr(end + 2));
    std::string field;
    double ticks = 0.0;
    // utime and stime are the 14th and 15th fields, the 12th and 13th after the name.
    for (int i = 1; i <= 13 && fields >> field; ++i)
        if (i >= 12)
            ticks += std::stod(field);
    // The kernel counts in clock ticks: at 100 ticks a second, 250 ticks give 2.5 seconds.
    return ticks / double(::sysconf(_SC_CLK_TCK));
}

void SeededStandin::activate() const
{
    BenchHome::get().pointSessionAt(m_process->port(), m_project);
    dravik::session().userRole = dravik::Session::kAdministrator;
}

} // namespace benchhome
