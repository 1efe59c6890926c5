/*
 * Checks how GridFormat splits a format string into titled, aligned columns, using a table of
 * cases, and how it rounds twips to pixels.
 */
#include "widgets/grid_format.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace dravik {
namespace {

struct FormatCase {
    const char* name;
    const char* format;
    QStringList titles;
    QList<Qt::Alignment> horizontal;
};

// googletest finds this through the type's namespace and prints the case's name instead of the raw
// bytes.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridFormatRules : public testing::TestWithParam<FormatCase> { };

TEST_P(GridFormatRules, TitlesAndAlignments)
{
    const FormatCase& c = GetParam();
    const QList<GridColumn> columns = GridFormat::parse(QString::fromLatin1(c.format));
    // Must stop the test on a mismatch, since the loop indexes both expected lists by the parsed
    // count.
    ASSERT_EQ(columns.size(), c.titles.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].title, c.titles[i]) << i;
        EXPECT_EQ(columns[i].alignment & Qt::AlignHorizontal_Mask, c.horizontal[i]) << i;
    }
}

// Each bar separates two columns, so "||" gives three empty ones. A leading <, ^ or > sets the
// alignment and is dropped from the title; without one the column is left-aligned and its blanks
// stay.
INSTANTIATE_TEST_SUITE_P(Formats, GridFormatRules,
    testing::Values(FormatCase{ "BlanksKept", "  |   Task Name   |Cost", { "  ", "   Task Name   ", "Cost" },
                        { Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft } },
        FormatCase{ "AlignmentMarkers", "<Name|^Status|>Cost", { "Name", "Status", "Cost" },
            { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight } },
        FormatCase{ "EmptyColumns", "||", { "", "", "" }, { Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft } },
        FormatCase{ "MarkerOnly", ">", { "" }, { Qt::AlignRight } }),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(GridFormat, TwipsRoundToTheNearestPixel)
{
    // The values fit 15 twips to a pixel: 7 is 0.47 and gives 0, 8 is 0.53 and gives 1, 310 is
    // 20.67 and gives 21.
    EXPECT_EQ(GridFormat::pixelsFromTwips(0), 0);
    EXPECT_EQ(GridFormat::pixelsFromTwips(7), 0);
    EXPECT_EQ(GridFormat::pixelsFromTwips(8), 1);
    EXPECT_EQ(GridFormat::pixelsFromTwips(310), 21);
    EXPECT_EQ(GridFormat::pixelsFromTwips(650), 43);
}

} // namespace
} // namespace dravik
