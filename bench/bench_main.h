#pragma once

#include <benchmark/benchmark.h>

#include "platform/memory/freed_memory.h"
#include "platform/time/local_zone.h"

#include <QByteArray>
#include <QCoreApplication>

#include <type_traits>

namespace benchhome {

// The body of every benchmark program's main(): the process set up as the program's own is, the
// application object its code needs (windows and pictures are drawn on no screen), then the
// benchmarks the command line names.
template <class Application> int runBenchmarks(int argc, char** argv)
{
    platform::keepFreedMemoryBounded();
    dravik::loadLocalZoneOnce();
    if constexpr (!std::is_same_v<Application, QCoreApplication>)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchhome
