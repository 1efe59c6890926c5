#include "plan/longest_text_scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dravik::LongestTextScan;

// Five rows whose width is their text's length; the widest (90) is the fourth.
const std::vector<QString> kTexts{ QString(10, 'a'), QString(40, 'b'), QString(30, 'c'), QString(90, 'd'),
    QString(20, 'e') };

struct Call {
    int cap;
    int widest;
    int measured; // rows walked since the texts last changed
};

TEST(LongestTextScan, ResizesMeasureEachTextOnceUntilTheTextsChange)
{
    int calls = 0;
    const auto text = [](int row) { return kTexts.at(size_t(row)); };
    const auto width = [&](const QString& t) {
        ++calls;
        return int(t.size());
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
        EXPECT_EQ(scan.widest(int(kTexts.size()), c.cap, text, width), c.widest) << c.cap;
        EXPECT_EQ(scan.measuredRows(), c.measured) << c.cap;
    }
    EXPECT_EQ(calls, int(kTexts.size()));

    // Changed texts are measured again from the first row.
    scan.reset();
    EXPECT_EQ(scan.widest(
                  3, 500, [](int row) { return QString(100 + row, 'x'); }, width),
        102);
    EXPECT_EQ(scan.measuredRows(), 3);
}

TEST(LongestTextScan, ATextRepeatedDownTheColumnIsMeasuredOnce)
{
    // An owner column: three names over a thousand rows.
    const QStringList owners{ QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol") };
    QStringList measured;
    LongestTextScan scan;
    const int widest = scan.widest(
        1000, 500, [&](int row) { return owners.at(row % 3); },
        [&](const QString& t) {
            measured << t;
            return int(t.size());
        });
    EXPECT_EQ(widest, 5);
    EXPECT_EQ(measured, owners);
    EXPECT_EQ(scan.measuredRows(), 1000);
    EXPECT_EQ(scan.measuredTexts(), 3);
}

TEST(LongestTextScan, OnlyTextsEstimatedWiderThanTheWidestSoFarAreMeasured)
{
    // A cost column of a large plan: every text distinct. The estimate is one more than the width.
    QStringList measured;
    LongestTextScan scan;
    const int widest = scan.widest(
        5, 500, [&](int row) { return kTexts.at(size_t(row)); },
        [&](const QString& t) {
            measured << t;
            return int(t.size());
        },
        [](const QString& t) { return int(t.size()) + 1; });
    EXPECT_EQ(widest, 90);
    // 30 and 20 are estimated at 31 and 21, within the 40 and the 90 measured before them.
    EXPECT_EQ(measured, QStringList({ kTexts[0], kTexts[1], kTexts[3] }));
    EXPECT_EQ(scan.measuredRows(), 5);
}

} // namespace
