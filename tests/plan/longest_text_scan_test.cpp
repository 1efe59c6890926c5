#include "plan/longest_text_scan.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using dravik::LongestTextScan;

// Five rows whose width is their text's length; the widest (90) is the fourth.
const std::vector<QString> kTexts{ QString(10, 'a'), QString(40, 'b'), QString(30, 'c'), QString(90, 'd'),
    QString(20, 'e') };
const std::vector<int> kAllRows{ 0, 1, 2, 3, 4 };

struct Call {
    int cap;
    int widest;
    int measured; // rows measured since the texts last changed
};

TEST(LongestTextScan, ResizesMeasureEachRowOnceUntilTheTextsChange)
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
        EXPECT_EQ(scan.widest(kAllRows, c.cap, text, width), c.widest) << c.cap;
        EXPECT_EQ(scan.measuredRows(), c.measured) << c.cap;
    }
    EXPECT_EQ(calls, int(kTexts.size()));

    // Changed texts are measured again.
    scan.reset();
    const std::vector<int> three{ 0, 1, 2 };
    EXPECT_EQ(scan.widest(
                  three, 500, [](int row) { return QString(100 + row, 'x'); }, width),
        102);
    EXPECT_EQ(scan.measuredRows(), 3);
}

TEST(LongestTextScan, WidensAsRowsComeIntoViewAndNeverMeasuresRowsUnseen)
{
    // A column of 100,000 rows whose widest text lies far down; the view shows ten rows at a time.
    std::vector<int> asked;
    const auto text = [&](int row) {
        asked.push_back(row);
        return QString(row == 70000 ? 80 : 10 + row % 7, 'x');
    };
    const auto width = [](const QString& t) { return int(t.size()); };
    const auto view = [](int top) {
        std::vector<int> rows(10);
        std::iota(rows.begin(), rows.end(), top);
        return rows;
    };
    LongestTextScan scan;
    EXPECT_EQ(scan.widest(view(0), 500, text, width), 16);
    EXPECT_EQ(asked.size(), 10u);
    // Scrolling back over rows seen measures nothing again; a view further down widens the column.
    EXPECT_EQ(scan.widest(view(5), 500, text, width), 16);
    EXPECT_EQ(asked.size(), 15u);
    EXPECT_EQ(scan.widest(view(69995), 500, text, width), 80);
    // A view of narrower texts keeps the width of the rows seen before.
    EXPECT_EQ(scan.widest(view(0), 500, text, width), 80);
    EXPECT_EQ(scan.measuredRows(), 25);
    EXPECT_EQ(int(asked.size()), 25);
}

TEST(LongestTextScan, ATextRepeatedDownTheColumnIsMeasuredOnce)
{
    // An owner column: three names over a thousand rows in view.
    const QStringList owners{ QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol") };
    std::vector<int> rows(1000);
    std::iota(rows.begin(), rows.end(), 0);
    QStringList measured;
    LongestTextScan scan;
    const int widest = scan.widest(
        rows, 500, [&](int row) { return owners.at(row % 3); },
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
        kAllRows, 500, [&](int row) { return kTexts.at(size_t(row)); },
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
