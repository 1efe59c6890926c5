/*
 * Checks how a command line is cut into words and when it counts as a direct login. A table of
 * lines goes through split(), and each result is compared by its full word count, the words kept
 * and the direct-login answer. A further test builds the same type from a ready list of arguments,
 * where an empty argument has to count just as an empty word does.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "shell/command_line.h"
#include "tests/shell/shell_fixture.h"

namespace {

struct SplitCase {
    const char* name;
    QString line;
    int count;
    QStringList words;
    bool direct;
};

// googletest finds this by the argument's type and prints the case's name in place of its raw
// bytes, so it has to stay in the same namespace as SplitCase.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLineSplit : public ::testing::TestWithParam<SplitCase> { };

TEST_P(CommandLineSplit, CountsEveryWordAndKeepsTheFirstFive)
{
    const SplitCase& c = GetParam();
    const dravik::CommandLine line = dravik::CommandLine::split(c.line);
    // The count and the list are checked apart because they may differ: six words give a count of
    // 6 but a list of five.
    EXPECT_EQ(line.count, c.count);
    EXPECT_EQ(line.words, c.words);
    EXPECT_EQ(line.isDirectLogin(), c.direct);
}

// Blanks at the ends are dropped, but two blanks inside a line enclose an empty word: "a  b" has a
// count of 3. So "a  P1 d e" reaches five and is a direct login, while four or six words are not.
// The names become part of the test names, so they must be unique and hold no blanks.
INSTANTIATE_TEST_SUITE_P(Lines, CommandLineSplit,
    ::testing::Values(SplitCase{ "Empty", QString(), 0, {}, false },
        SplitCase{ "OnlyBlanks", QStringLiteral("   \t "), 0, {}, false },
        SplitCase{ "OneWordTrimmed", QStringLiteral("  alpha  "), 1, { QStringLiteral("alpha") }, false },
        SplitCase{ "TwoBlanksGiveAnEmptyWord", QStringLiteral("a  b"), 3,
            { QStringLiteral("a"), QString(), QStringLiteral("b") }, false },
        SplitCase{ "FourWords", QStringLiteral("a b c d"), 4,
            { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") }, false },
        SplitCase{ "FiveWordsLogInDirectly", QStringLiteral("a b P1 d e"), 5,
            { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("P1"), QStringLiteral("d"),
                QStringLiteral("e") },
            true },
        SplitCase{ "SixWordsKeepFiveAndList", QStringLiteral("a b c d e f"), 6,
            { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e") },
            false },
        SplitCase{ "EmptyWordCountsTowardsFive", QStringLiteral("a  P1 d e"), 5,
            { QStringLiteral("a"), QString(), QStringLiteral("P1"), QStringLiteral("d"), QStringLiteral("e") }, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, ArgumentsAreReadAsTheLineTheyCameFrom)
{
    const dravik::CommandLine line = dravik::CommandLine::fromArguments(
        { QStringLiteral("x"), QString(), QStringLiteral("P2"), QStringLiteral("y") });
    // The count shows that the empty argument was kept, because value(1) also gives an empty
    // string for an index outside the list.
    EXPECT_EQ(line.count, 4);
    EXPECT_EQ(line.words.value(1), QString());
    EXPECT_FALSE(line.isDirectLogin());
}

} // namespace
