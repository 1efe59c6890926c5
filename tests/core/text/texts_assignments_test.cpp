/*
 * Checks that resource assignments are written as comma-separated lines between a pair of tags,
 * and what the parser makes of such lines when it reads them back. Reading is not the mirror of
 * writing: the entries come back last line first, and the closing y or n is not carried into the
 * entry. The fixed cases cover whole texts, while the parameterised suite puts one line at a time
 * between the tags, with both kinds of line end.
 */
#include "core/text/assignment_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace dravik {
namespace {

TEST(AssignmentText, WritesBareLinesBetweenTheTags)
{
    const QList<AssignmentEntry> entries{ { 100012, "R7", 2, 12.5, true }, { 100013, "M1", 1, 0.25, false } };
    // The quantity gets three decimals, so 12.5 becomes 12.500, and the flag becomes y or n.
    EXPECT_EQ(
        formatAssignmentText(entries), QStringLiteral("<RES>\n100012,R7,2,12.500,y\n100013,M1,1,0.250,n\n<RES_END>\n"));
    EXPECT_EQ(formatAssignmentText({}), QStringLiteral("<RES>\n<RES_END>\n"));
}

TEST(AssignmentText, ReadsLinesBackInReverseOrderWithoutTheOwnerLetter)
{
    const QList<AssignmentEntry> written{ { 100012, "R7", 2, 12.5, true }, { 100013, "M1", 1, 0.25, false },
        { 100014, "R7", 3, 7.0, false } };
    // The first entry was written with true and is expected back with false, as the letter is not
    // read into the flag.
    const QList<AssignmentEntry> expected{ { 100014, "R7", 3, 7.0, false }, { 100013, "M1", 1, 0.25, false },
        { 100012, "R7", 2, 12.5, false } };
    EXPECT_EQ(parseAssignmentText(formatAssignmentText(written)), expected);
}

TEST(AssignmentText, ShortLinesKeepDefaultsOrEndTheRead)
{
    // Report number, resource id and letter only: the id is taken only when a comma follows it.
    EXPECT_EQ(parseAssignmentText(QStringLiteral("<res>\n100012,R7,y\n<res_end>\n")),
        (QList<AssignmentEntry>{ { 100012, "", 0, 0.0, false } }));
    // A line with only a report number and the letter, or starting with a comma, ends the read.
    EXPECT_EQ(parseAssignmentText(QStringLiteral("<RES>\n100012,R7,2,1.000,y\n100013,y\n100014,R1,1,1.000,n\n")),
        (QList<AssignmentEntry>{ { 100012, "R7", 2, 1.0, false } }));
    // With the opening tag in place, a leading comma leaves no report number and nothing is read;
    // in the next check the line is good but the opening tag is absent.
    EXPECT_TRUE(parseAssignmentText(QStringLiteral("<RES>\n,R7,2,1.000,y\n<RES_END>\n")).isEmpty());
    EXPECT_TRUE(parseAssignmentText(QStringLiteral("100012,R7,2,1.000,y\n")).isEmpty());
}

struct LineCase {
    const char* name;
    const char* line; // between the tags, without its line end
    std::optional<AssignmentEntry> entry; // none: the line ends the read
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineCase. Failures then show the case's name.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class AssignmentLine : public ::testing::TestWithParam<LineCase> { };

// Fields count from the left: in "100012,R7,2,12.500,4,n" the extra 4 changes nothing. With CR LF,
// the carriage return must not end up in a field either.
TEST_P(AssignmentLine, FieldsAreTakenByPositionWhateverTheLineEnd)
{
    const LineCase& c = GetParam();
    for (const char* eol : { "\n", "\r\n" }) {
        SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
        const QString e = QString::fromLatin1(eol);
        const QString text
            = QStringLiteral("<RES>") + e + QString::fromUtf8(c.line) + e + QStringLiteral("<RES_END>") + e;
        const QList<AssignmentEntry> expected = c.entry ? QList<AssignmentEntry>{ *c.entry } : QList<AssignmentEntry>{};
        EXPECT_EQ(parseAssignmentText(text), expected);
    }
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Lines, AssignmentLine,
    ::testing::Values(LineCase{ "Plain", "100012,R7,2,12.500,y", AssignmentEntry{ 100012, "R7", 2, 12.5, false } },
        LineCase{ "FieldAfterTheLetter", "100012,R7,2,12.500,y,x", AssignmentEntry{ 100012, "R7", 2, 12.5, false } },
        LineCase{ "FieldBeforeTheLetter", "100012,R7,2,12.500,4,n", AssignmentEntry{ 100012, "R7", 2, 12.5, false } },
        LineCase{ "EmptyResourceId", "100012,,2,12.500,n", AssignmentEntry{ 100012, "", 2, 12.5, false } },
        LineCase{ "IdWithBlanksAndAccents", "100012,Ann M\xc3\xbcller 2,3,0.250,n",
            AssignmentEntry{ 100012, QStringLiteral("Ann M\u00fcller 2"), 3, 0.25, false } },
        LineCase{ "IdWithoutTheFieldsAfterIt", "100012,R7,y", AssignmentEntry{ 100012, "", 0, 0.0, false } },
        LineCase{ "OnlyTheReportNumber", "100012,y", std::nullopt },
        LineCase{ "NoReportNumber", ",R7,2,1.000,y", std::nullopt }),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace dravik
