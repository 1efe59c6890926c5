#pragma once

#include <benchmark/benchmark.h>

namespace benchsizes {

// The plan sizes a user's command is timed at: a small project, a common one and the largest the
// program is built for.
inline constexpr int kTinyPlan = 1000;
inline constexpr int kSmallPlan = 10000;
inline constexpr int kLargePlan = 100000;

// A user's command and its floor are registered alike, so their figures sit side by side: every
// plan size, in milliseconds of the wall clock (the stand-in and the window system work beside
// the benchmark's thread).
inline void atEveryPlanSize(benchmark::internal::Benchmark* registration)
{
    registration->Arg(kTinyPlan)->Arg(kSmallPlan)->Arg(kLargePlan)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace benchsizes
