/*
 * Checks text conversion, fixed-width text fields, path stripping and list lookup, mostly by
 * tables. Each table row becomes one test, and a PrintTo for its type says how the row is shown.
 * The fields are filled with 0xEE before the first copy, so a byte the code leaves unwritten shows
 * when the field is compared as hex text.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "serverapi/wire/text_fields.h"
#include "serverapi/wire/windows1252.h"
#include "tests/support/fake_server.h"

namespace {

using testsupport::hex;
using testsupport::toHex;

std::string bytes(const std::vector<std::uint8_t>& b)
{
    return std::string(b.begin(), b.end());
}

// --- Windows-1252 ---------------------------------------------------------------------------------

struct AnsiCase {
    const char* what;
    std::string utf8;
    std::string ansi;
};

// googletest finds this through the type's namespace and uses it to print the row; without it the
// row would be shown as raw bytes.
void PrintTo(const AnsiCase& c, std::ostream* os)
{
    *os << c.what;
}

class Utf8ToAnsi : public testing::TestWithParam<AnsiCase> { };

TEST_P(Utf8ToAnsi, Converts)
{
    EXPECT_EQ(ombrix::utf8ToAnsi(GetParam().utf8), GetParam().ansi) << GetParam().what;
}

// A valid character with no form in the code page gives one ?, however many bytes it has, while
// malformed input gives one ? for each bad byte: the CJK character has three bytes and one ?, the
// surrogate three bytes and three. Some literals are split because a hex escape takes in all the
// hex digits after it, and \x82A would be read as one escape.
INSTANTIATE_TEST_SUITE_P(Table, Utf8ToAnsi,
    testing::Values(AnsiCase{ "ascii", "Plan 7", "Plan 7" },
        AnsiCase{ "euro sign is 0x80", "\xE2\x82\xAC", bytes(hex("80")) },
        AnsiCase{ "low quote is 0x82", "\xE2\x80\x9A", bytes(hex("82")) },
        AnsiCase{ "Y diaeresis is 0x9F", "\xC5\xB8", bytes(hex("9F")) },
        AnsiCase{ "trade mark is 0x99", "\xE2\x84\xA2", bytes(hex("99")) },
        AnsiCase{ "no-break space", "\xC2\xA0", bytes(hex("A0")) },
        AnsiCase{ "latin-1 letters", "\xC3\xA9\xC3\xBF", bytes(hex("E9 FF")) },
        AnsiCase{ "unassigned C1 keeps its value", "\xC2\x81", bytes(hex("81")) },
        AnsiCase{ "no form: Latin Extended",
            "A\xC4\x80"
            "B",
            "A?B" },
        AnsiCase{ "no form: CJK, one '?' per character", "\xE6\x97\xA5", "?" },
        AnsiCase{ "no form: outside the BMP", "\xF0\x9F\x98\x80", "?" },
        AnsiCase{ "lone continuation byte",
            "a\x80"
            "b",
            "a?b" },
        AnsiCase{ "cut sequence at the end", "a\xC3", "a?" },
        AnsiCase{ "cut sequence before ascii",
            "\xE2\x82"
            "A",
            "??A" },
        AnsiCase{ "overlong form", "\xC0\xAF", "??" }, AnsiCase{ "surrogate", "\xED\xA0\x80", "???" },
        AnsiCase{ "byte never in UTF-8", "\xFF", "?" },
        AnsiCase{ "NUL stays", std::string("a\0b", 3), std::string("a\0b", 3) }));

TEST(AnsiToUtf8, HighControlsUseTheCodePage)
{
    EXPECT_EQ(ombrix::ansiToUtf8(bytes(hex("80"))), "\xE2\x82\xAC");
    EXPECT_EQ(ombrix::ansiToUtf8(bytes(hex("9F"))), "\xC5\xB8");
    // 0x8D has no character assigned, so it becomes U+008D, which is C2 8D in UTF-8, and can be
    // turned back.
    EXPECT_EQ(ombrix::ansiToUtf8(bytes(hex("8D"))), "\xC2\x8D");
    EXPECT_EQ(ombrix::ansiToUtf8(bytes(hex("E9 41"))),
        "\xC3\xA9"
        "A");
}

// This holds only if unassigned bytes keep their value; a ? for one of them would lose it on the
// way back.
TEST(AnsiToUtf8, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    // The counter is an int because an 8-bit one could never reach 256.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(ombrix::utf8ToAnsi(ombrix::ansiToUtf8(all)), all);
}

// --- CopyTrimmed ----------------------------------------------------------------------------------

struct TrimCase {
    const char* what;
    std::string source;
    std::size_t width;
    std::string stored; // the field's text; the rest of the field is NUL
};

void PrintTo(const TrimCase& c, std::ostream* os)
{
    *os << c.what;
}

class CopyTrimmed : public testing::TestWithParam<TrimCase> { };

TEST_P(CopyTrimmed, StoresBoundedTextWithoutTrailingBlanks)
{
    const TrimCase& c = GetParam();
    std::vector<std::uint8_t> field(c.width, 0xEE);
    ombrix::CopyTrimmed(field, c.source);

    std::vector<std::uint8_t> expected(c.width, 0);
    std::copy(c.stored.begin(), c.stored.end(), expected.begin());
    EXPECT_EQ(toHex(field), toHex(expected)) << c.what;
    // trimmedText() must cut and trim exactly as CopyTrimmed() does.
    EXPECT_EQ(ombrix::trimmedText(c.source, c.width), c.stored) << c.what;
}

// A width of 15 leaves 14 characters and a NUL. The cut comes before the trimming: abcdefghijklm
// xyz is first cut to 13 letters and a blank, and then the blank goes.
INSTANTIATE_TEST_SUITE_P(Table, CopyTrimmed,
    testing::Values(TrimCase{ "two words and three blanks", "two words   ", 15, "two words" },
        TrimCase{ "full stop and two blanks", "word.  ", 15, "word." },
        TrimCase{ "blank, full stop, blank keeps the full stop", "word . ", 15, "word ." },
        TrimCase{ "blank before a closing parenthesis stays", "Design (v2 )", 15, "Design (v2 )" },
        TrimCase{ "20 characters keep 14", "abcdefghijklmnopqrst", 15, "abcdefghijklmn" },
        TrimCase{ "a blank at the cut goes", "abcdefghijklm xyz", 15, "abcdefghijklm" },
        TrimCase{ "inner blanks stay", "a  b", 15, "a  b" }, TrimCase{ "only blanks", "    ", 15, "" },
        TrimCase{ "empty", "", 15, "" }, TrimCase{ "stops at a NUL", std::string("ab\0cd", 5), 15, "ab" },
        TrimCase{ "width 1 holds only the NUL", "abc", 1, "" }, TrimCase{ "width 0 writes nothing", "abc", 0, "" }));

TEST(CopyFixed, FullWidthHasNoNulAndLongerIsCut)
{
    std::vector<std::uint8_t> field(4, 0xEE);
    ombrix::copyFixed(field, "ab");
    EXPECT_EQ(toHex(field), "61 62 00 00");
    // The same field is reused: four characters fill it and leave no room for a NUL, so a reader
    // must go by the width.
    ombrix::copyFixed(field, "abcd");
    EXPECT_EQ(toHex(field), "61 62 63 64");
    ombrix::copyFixed(field, "abcdef");
    EXPECT_EQ(toHex(field), "61 62 63 64");
    EXPECT_EQ(ombrix::readFixed(field), "abcd"); // bounded by the width, not by a NUL
}

// --- StripPath and IsInList -------------------------------------------------------------------------

struct PathCase {
    std::string path;
    std::string name;
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << '"' << c.path << '"';
}

class StripPath : public testing::TestWithParam<PathCase> { };

TEST_P(StripPath, KeepsTheNameAfterTheLastSeparator)
{
    EXPECT_EQ(ombrix::StripPath(GetParam().path), GetParam().name) << GetParam().path;
}

// A slash, a backslash and the colon of a drive all end the path part; a path that ends in a
// separator has an empty name.
INSTANTIATE_TEST_SUITE_P(Table, StripPath,
    testing::Values(PathCase{ "C:\\Plans\\2024\\budget.xls", "budget.xls" },
        PathCase{ "/home/ana/plans/budget.xls", "budget.xls" }, PathCase{ "budget.xls", "budget.xls" },
        PathCase{ "/home/ana/plans/", "" }, PathCase{ "C:budget.xls", "budget.xls" }, PathCase{ "", "" }));

// The count, the list's size and the fixed five all limit the search: eps is fifth and found, zeta
// is sixth and not, though the count is 7. Case matters, so Alpha doesn't match alpha.
TEST(IsInList, LooksAtTheFirstFiveTextsOfTheCount)
{
    const std::vector<std::string> list = { "alpha", "beta", "gamma", "delta", "eps", "zeta", "eta" };
    EXPECT_EQ(ombrix::IsInList(list, "alpha", 0), 0);
    EXPECT_EQ(ombrix::IsInList(list, "eps", 7), 1);
    EXPECT_EQ(ombrix::IsInList(list, "zeta", 7), 0);
    EXPECT_EQ(ombrix::IsInList(list, "Alpha", 7), 0);
    EXPECT_EQ(ombrix::IsInList(std::vector<std::string>{ "one" }, "two", 5), 0); // never past the list
}

} // namespace
