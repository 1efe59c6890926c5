/*
 * Checks that fitting an outline's levels closes each gap, so that no task sits more than one
 * level below the one before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "planstore/outline_fit.h"

namespace {

using dravik::OutlineFit;

struct FitCase {
    const char* what;
    std::vector<int> levels;
    std::vector<int> fitted;
};

TEST(OutlineFitTest, ATaskDeeperThanTheOutlineAllowsMovesUpWithItsSubTasksAndNothingElseMoves)
{
    // In { 0, 2, 3, 3, 2, 1 } the 2 may be at most 1, so its 3s become 2, while the last 1 stays.
    const FitCase cases[] = {
        { "no gap", { 0, 1, 2, 2, 1, 0, 1 }, { 0, 1, 2, 2, 1, 0, 1 } },
        { "its summary gone", { 0, 2, 2, 1 }, { 0, 1, 1, 1 } },
        { "its sub-tasks move with it", { 0, 2, 3, 3, 2, 1 }, { 0, 1, 2, 2, 1, 1 } },
        { "two summaries gone", { 0, 3, 1, 2 }, { 0, 1, 1, 2 } },
        { "deep at the top", { 2, 3, 0 }, { 0, 1, 0 } },
        { "none", {}, {} },
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(OutlineFit::fitted(c.levels), c.fitted) << c.what;
}

} // namespace
