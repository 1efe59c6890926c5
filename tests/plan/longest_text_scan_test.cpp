#include "plan/longest_text_scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dravik::LongestTextScan;

// Widths of five rows; the widest (90) is the fourth.
const std::vector<int> kWidths{ 10, 40, 30, 90, 20 };

struct Call {
    int cap;
    int widest;
    int measured; // rows measured since the texts last changed
};

TEST(LongestTextScan, ResizesMeasureEachTextOnceUntilTheTextsChange)
{
    int calls = 0;
    const auto measure = [&](int row) {
        ++calls;
        return kWidths.at(size_t(row));
    };
    // A narrow window stops at the first text that needs its cap; wider ones go on from there.
    const Call callsInOrder[] = {
        { 25, 25, 2 },
        { 35, 35, 2 },
        { 60, 60, 4 },
        { 200, 90, 5 },
        { 500, 90, 5 },
        { 50, 50, 5 },
    };
    LongestTextScan scan;
    for (const Call& c : callsInOrder) {
        EXPECT_EQ(scan.Widest(int(kWidths.size()), c.cap, measure), c.widest) << c.cap;
        EXPECT_EQ(scan.measuredRows(), c.measured) << c.cap;
    }
    EXPECT_EQ(calls, int(kWidths.size()));

    // Changed texts are measured again from the first row.
    scan.Reset();
    EXPECT_EQ(scan.Widest(3, 500, [](int row) { return 100 + row; }), 102);
    EXPECT_EQ(scan.measuredRows(), 3);
}

} // namespace
