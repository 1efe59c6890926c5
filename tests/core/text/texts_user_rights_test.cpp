/*
 * Checks the texts that store a user's rights and the baseline flag. Rights are read by position,
 * one letter for each, so the order of the letters and of the members must stay in step. A text
 * that is too short is not read in part but replaced by the defaults as a whole.
 */
#include "core/text/user_rights_text.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

struct RightsCase {
    const char* text;
    UserRights expected;
};

// Makes GoogleTest show the text of a failing case instead of the bytes of the struct.
void PrintTo(const RightsCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString(std::string(c.text));
}

class RightsTextTest : public ::testing::TestWithParam<RightsCase> { };

TEST_P(RightsTextTest, ReadsTheEightLetters)
{
    EXPECT_EQ(UserRightsText::parse(QString::fromLatin1(GetParam().text)), GetParam().expected);
}

// Seven times y still gives false for the fourth right, which shows that the letters of a short
// text are ignored.
INSTANTIATE_TEST_SUITE_P(Cases, RightsTextTest,
    ::testing::Values(RightsCase{ "ynynynyn", { true, false, true, false, true, false, true, false } },
        // Fewer than eight letters: the defaults.
        RightsCase{ "yyyyyyy", { true, true, true, false, true, false, true, false } },
        RightsCase{ "", { true, true, true, false, true, false, true, false } },
        // Only a lower-case y grants; a ninth letter is ignored.
        RightsCase{ "YYYYYYYY", { false, false, false, false, false, false, false, false } },
        RightsCase{ "yyyyyyyyn", { true, true, true, true, true, true, true, true } }));

TEST(RightsText, WritesEightLettersAndReadsThemBack)
{
    // The pattern is not symmetric under a shift by one, so a letter written to the wrong place
    // shows up.
    const UserRights rights{ true, false, false, true, true, false, false, true };
    EXPECT_EQ(UserRightsText::format(rights), QStringLiteral("ynnyynny"));
    EXPECT_EQ(UserRightsText::parse(UserRightsText::format(rights)), rights);
    EXPECT_EQ(UserRightsText::format(UserRightsText::defaults()), QStringLiteral("yyynynyn"));
}

TEST(BaselineFlagText, OnlyALowerCaseYIsSet)
{
    EXPECT_TRUE(UserRightsText::parseBaselineFlag(QStringLiteral("y")));
    EXPECT_FALSE(UserRightsText::parseBaselineFlag(QStringLiteral("Y")));
    EXPECT_FALSE(UserRightsText::parseBaselineFlag(QString()));
    EXPECT_FALSE(UserRightsText::parseBaselineFlag(QStringLiteral("n")));
    EXPECT_EQ(UserRightsText::formatBaselineFlag(true), QStringLiteral("y"));
    EXPECT_EQ(UserRightsText::formatBaselineFlag(false), QStringLiteral("n"));
}

} // namespace
} // namespace dravik
