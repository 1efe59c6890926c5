#pragma once

namespace dravik {

// A save that has asked this many times, each time to find what it asked about saved anew by another
// session while the question was open, stops: nothing is written, the user is told, and the changes
// are kept for another save.
inline constexpr int kMostMergeRounds = 20;

} // namespace dravik
