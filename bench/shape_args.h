#pragma once

#include <benchmark/benchmark.h>

#include "bench/plan_shape.h"

namespace benchseed {

// The plan's size and shape of a benchmark whose arguments are {tasks, shape}; the shape also names
// the benchmark's line of output.
inline int tasksOf(const benchmark::State& state)
{
    return int(state.range(0));
}

inline ShapeKind shapeOf(benchmark::State& state)
{
    const ShapeKind kind = state.range(1) ? ShapeKind::Outline : ShapeKind::Chain;
    state.SetLabel(shapeName(kind));
    return kind;
}

} // namespace benchseed
