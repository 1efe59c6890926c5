#pragma once

#include <QString>

#include <memory>
#include <string>

#include "bench/plan_shape.h"
#include "tests/support/standin_process.h"

namespace benchhome {

// A quorvex-standin on port 0 over a database in the benchmark's home holding one generated plan of
// the given shape (plan_shape.h), written before it starts. Using it points the session at it as the
// private administrator.
class SeededStandin {
public:
    SeededStandin(const std::string& databaseName, const QString& project, int tasks,
        benchseed::ShapeKind kind = benchseed::ShapeKind::Chain);

    int port() const { return m_process->port(); }

    // The CPU time (user and system) the stand-in has spent so far, in seconds: the server's share of a
    // command, told apart from the program's.
    double cpuSeconds() const;

    // The session signed in to this stand-in's plan as its administrator, with no server call.
    void activate() const;

private:
    QString m_project;
    std::unique_ptr<testsupport::StandinProcess> m_process;
};

} // namespace benchhome
