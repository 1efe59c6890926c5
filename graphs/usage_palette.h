#pragma once

#include "graphs/graph_shape.h"

namespace dravik::graphs {

// The 256 colours of the usage graph's bars and legend, one per position in the resource filter;
// the 257th position takes the first colour again.
Rgb usagePalette(int index);

} // namespace dravik::graphs
