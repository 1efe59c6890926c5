#include "core/assignment_text.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

TEST(AssignmentText, WritesBareLinesBetweenTheTags)
{
    const QList<AssignmentEntry> entries{ { 100012, "R7", 2, 12.5, true }, { 100013, "M1", 1, 0.25, false } };
    EXPECT_EQ(
        FormatAssignmentText(entries), QStringLiteral("<RES>\n100012,R7,2,12.500,y\n100013,M1,1,0.250,n\n<RES_END>\n"));
    EXPECT_EQ(FormatAssignmentText({}), QStringLiteral("<RES>\n<RES_END>\n"));
}

TEST(AssignmentText, ReadsLinesBackInReverseOrderWithoutTheOwnerLetter)
{
    const QList<AssignmentEntry> written{ { 100012, "R7", 2, 12.5, true }, { 100013, "M1", 1, 0.25, false },
        { 100014, "R7", 3, 7.0, false } };
    const QList<AssignmentEntry> expected{ { 100014, "R7", 3, 7.0, false }, { 100013, "M1", 1, 0.25, false },
        { 100012, "R7", 2, 12.5, false } };
    EXPECT_EQ(ParseAssignmentText(FormatAssignmentText(written)), expected);
}

TEST(AssignmentText, ShortLinesKeepDefaultsOrEndTheRead)
{
    // Report number, resource id and letter only: the id is taken only when a comma follows it.
    EXPECT_EQ(ParseAssignmentText(QStringLiteral("<res>\n100012,R7,y\n<res_end>\n")),
        (QList<AssignmentEntry>{ { 100012, "", 0, 0.0, false } }));
    // A line with only a report number and the letter, or starting with a comma, ends the read.
    EXPECT_EQ(ParseAssignmentText(QStringLiteral("<RES>\n100012,R7,2,1.000,y\n100013,y\n100014,R1,1,1.000,n\n")),
        (QList<AssignmentEntry>{ { 100012, "R7", 2, 1.0, false } }));
    EXPECT_TRUE(ParseAssignmentText(QStringLiteral("<RES>\n,R7,2,1.000,y\n<RES_END>\n")).isEmpty());
    EXPECT_TRUE(ParseAssignmentText(QStringLiteral("100012,R7,2,1.000,y\n")).isEmpty());
}

} // namespace
} // namespace dravik
