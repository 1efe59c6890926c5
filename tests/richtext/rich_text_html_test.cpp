// The mail HTML of formatted text, both ways, byte for byte.
#include "richtext/rich_text_html.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>

#include "platform/work_count.h"

namespace dravik::richtext {
namespace {

RichCharFormat arial10()
{
    return RichCharFormat{};
}

// Takes the size in points and stores it in twips, twenty to the point: the default 10 becomes
// 200.
RichCharFormat with(
    int effects, const QString& face = QStringLiteral("Arial"), int points = 10, RichColor color = RichColor{})
{
    return RichCharFormat{ effects, points * 20, color, face };
}

struct Para {
    RichAlignment alignment;
    QList<RichRun> runs;
};

// Builds the expected document through append, so paragraphs split just as they do for text with
// breaks in it. The final normalize matters because the tests compare whole documents for
// equality.
RichDocument doc(const QList<Para>& paras)
{
    RichDocument doc;
    for (const Para& p : paras) {
        // The break goes in before every paragraph but the first; without this check the document
        // would begin with an empty paragraph. It carries the format in which the previous
        // paragraph ended.
        if (!doc.paragraphs.isEmpty())
            doc.append(QStringLiteral("\r\n"), doc.paragraphs.last().endFormat);
        // This must follow the break, since only then is the last paragraph the new one. Set
        // earlier, the alignment would land on the paragraph before.
        doc.lastParagraph().alignment = p.alignment;
        for (const RichRun& run : p.runs)
            doc.append(run.text, run.format);
    }
    doc.normalize();
    return doc;
}

constexpr RichAlignment L = RichAlignment::Left;
constexpr RichAlignment C = RichAlignment::Center;

// The opening tag for 10 points, which is written as size step 2. The two blanks after the number
// are part of the expected bytes: sizes written as a step have two, sizes written in points, such
// as 11, have one.
const QString kArial2 = QStringLiteral("<FONT SIZE = \"2\"  FACE = \"Arial\" COLOR = \"#000000\">");

struct BothWays {
    const char* name;
    RichDocument doc;
    QString html;
};

class HtmlBothWays : public testing::TestWithParam<BothWays> { };

TEST_P(HtmlBothWays, WritesTheseBytesAndReadsThemBack)
{
    const BothWays& c = GetParam();
    EXPECT_EQ(RichTextToHtml(c.doc), c.html);
    // The second argument is the format for text that no tag has changed. It equals the default
    // format here, so a FONT tag lost in reading shows only in cases with another size, face or
    // colour.
    EXPECT_EQ(HtmlToRichText(c.html, arial10()), c.doc) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, HtmlBothWays,
    testing::Values(
        BothWays{ "plain_word", doc({ { L, { { "ab", arial10() } } } }), kArial2 + "<DIV ALIGN=LEFT>ab</FONT></DIV>" },
        BothWays{ "second_letter_bold", doc({ { L, { { "a", arial10() }, { "b", with(kBold) } } } }),
            kArial2 + "<DIV ALIGN=LEFT>a<B>b</B></FONT></DIV>" },
        BothWays{ "three_blanks", doc({ { L, { { "a   b", arial10() } } } }),
            kArial2 + "<DIV ALIGN=LEFT>a &nbsp&nbspb</FONT></DIV>" },
        BothWays{ "line_break", doc({ { L, { { "a", arial10() } } }, { L, { { "b", arial10() } } } }),
            kArial2 + "<DIV ALIGN=LEFT>a<BR>b</FONT></DIV>" },
        BothWays{ "face_changes_styles_stay_open",
            doc({ { L,
                { { "a", with(kBold | kItalic) },
                    { "b", with(kBold | kItalic, QStringLiteral("Times New Roman")) } } } }),
            "<B><I>" + kArial2
                + "<DIV ALIGN=LEFT>a</FONT><FONT SIZE = \"2\"  FACE = \"Times New Roman\" COLOR = "
                  "\"#000000\">b</B></I></FONT></DIV>" },
        BothWays{ "left_then_centred", doc({ { L, { { "a", arial10() } } }, { C, { { "b", arial10() } } } }),
            kArial2 + "<DIV ALIGN=LEFT>a<BR><CENTER></DIV>b</FONT></CENTER>" },
        BothWays{ "eleven_points", doc({ { L, { { "a", with(0, QStringLiteral("Arial"), 11) } } } }),
            "<FONT SIZE = \"11\" FACE = \"Arial\" COLOR = \"#000000\"><DIV ALIGN=LEFT>a</FONT></DIV>" },
        BothWays{ "red_underline_strike",
            doc({ { L,
                { { "x", with(kUnderline | kStrikeOut, QStringLiteral("Arial"), 36, RichColor{ 255, 0, 0 }) } } } }),
            "<U><STRIKE><FONT SIZE = \"7\"  FACE = \"Arial\" COLOR = \"#ff0000\"><DIV "
            "ALIGN=LEFT>x</U></STRIKE></FONT></DIV>" },
        BothWays{ "typed_markup_stays_text", doc({ { L, { { "<b>x & y", arial10() } } } }),
            kArial2 + "<DIV ALIGN=LEFT>&lt;b&gt;x &amp; y</FONT></DIV>" },
        BothWays{ "empty", RichDocument{}, QString() }),
    [](const testing::TestParamInfo<BothWays>& info) { return std::string(info.param.name); });

// A run's size as the mail HTML keeps it: what the run had, within the editor's size box (8 to 36
// points), so that no size is written as a number that reads back as another size.
TEST(HtmlBothWays, ARunKeepsItsSizeWithinTheSizeBox)
{
    struct Case {
        int twips;
        const char* tag; // how the font tag starts
        int pointsBack;
    };
    // Small numbers in SIZE are steps, not points: 140 twips are 7 points, but a written 7 would
    // read back as 36 points. Everything below 8 points therefore goes out as step 1 and returns
    // as 160 twips. Fractions are dropped: 230 twips are 11.5 points, written as 11 and read back
    // as 220.
    const Case cases[] = {
        { 40, "<FONT SIZE = \"1\"  FACE", 8 }, // a run of \fs4: 2 points
        { 100, "<FONT SIZE = \"1\"  FACE", 8 },
        { 140, "<FONT SIZE = \"1\"  FACE", 8 },
        { 0, "<FONT SIZE = \"1\"  FACE", 8 },
        { 160, "<FONT SIZE = \"1\"  FACE", 8 },
        { 180, "<FONT SIZE = \"9\" FACE", 9 },
        { 230, "<FONT SIZE = \"11\" FACE", 11 },
        { 720, "<FONT SIZE = \"7\"  FACE", 36 },
        { 800, "<FONT SIZE = \"7\"  FACE", 36 },
        { 2000, "<FONT SIZE = \"7\"  FACE", 36 },
    };
    for (const Case& c : cases) {
        RichCharFormat format;
        format.heightTwips = c.twips;
        const QString html = RichTextToHtml(doc({ { L, { { "a", format } } } }));
        EXPECT_TRUE(html.startsWith(QLatin1String(c.tag))) << c.twips << ": " << html.toStdString();
        const RichDocument read = HtmlToRichText(html, arial10());
        // These two are ASSERTs because first() on an empty list is not allowed; the test has to
        // stop here, not go on to the size check.
        ASSERT_FALSE(read.paragraphs.isEmpty());
        ASSERT_FALSE(read.paragraphs.first().runs.isEmpty());
        EXPECT_EQ(read.paragraphs.first().runs.first().format.heightTwips, c.pointsBack * 20) << c.twips;
    }
}

// One-way cases, for HTML that need not come back in the same form. Only the text and the format
// of the last run are compared.
struct Reading {
    const char* name;
    QString html;
    QString text;
    RichCharFormat lastFormat;
};

class HtmlReading : public testing::TestWithParam<Reading> { };

TEST_P(HtmlReading, ReadsTextAndTheLastFormat)
{
    const Reading& c = GetParam();
    const RichDocument doc = HtmlToRichText(c.html, arial10());
    EXPECT_EQ(doc.plainText(), c.text);
    ASSERT_FALSE(doc.paragraphs.last().runs.isEmpty());
    EXPECT_EQ(doc.paragraphs.last().runs.last().format, c.lastFormat);
}

// A tag that is not recognised stays in the text as typed, brackets included. For SIZE only the
// digits count, so " -12pt" gives 12 points, and "x" gives none and ends at the lower limit of 8.
// Steps 3 and 4 are 12 and 14 points, while 9 is taken as points. The huge size shows why the
// limit must come before the conversion: 999999999 times 20 is far above the int maximum of
// 2147483647.
INSTANTIATE_TEST_SUITE_P(Cases, HtmlReading,
    testing::Values(Reading{ "lower_case_tag", "<b>x", "x", with(kBold) },
        Reading{ "unknown_tag_is_text", "a<q>b", "a<q>b", arial10() },
        Reading{ "entity_without_semicolon_stays", "&amp", "&amp", arial10() },
        Reading{ "semicolon_after_nbsp_is_text", "a&nbsp;b", "a ;b", arial10() },
        Reading{ "bracket_never_closed", "a<b", "a<b", arial10() },
        Reading{ "upper_case_colour", "<FONT SIZE = \"3\" FACE = \"Courier\" COLOR = \"#FF0000\">r", "r",
            with(0, QStringLiteral("Courier"), 12, RichColor{ 255, 0, 0 }) },
        Reading{ "three_digit_colour_unread", "<FONT SIZE = \"4\" FACE = \"Arial\" COLOR = \"#F00\">r", "r",
            with(0, QStringLiteral("Arial"), 14) },
        Reading{ "font_tag_in_other_case_is_text", "<font size = \"4\">r", "<font size = \"4\">r", arial10() },
        Reading{ "font_tag_without_face_is_arial", "<FONT SIZE = \"9\">r", "r", with(0, QStringLiteral("Arial"), 9) },
        // Sizes beyond the size box's 8 to 36 points take the nearer end: a height in twips must fit an int.
        Reading{
            "huge_size_is_the_largest", "<FONT SIZE = \"999999999\">r", "r", with(0, QStringLiteral("Arial"), 36) },
        Reading{ "size_beyond_64_bits_is_the_largest", "<FONT SIZE = \"99999999999999999999999\">r", "r",
            with(0, QStringLiteral("Arial"), 36) },
        Reading{
            "negative_size_counts_its_digits", "<FONT SIZE = \" -12pt\">r", "r", with(0, QStringLiteral("Arial"), 12) },
        Reading{ "separators_end_paragraphs", "a\rb\u2028c\u2029d\r\ne", "a\r\nb\r\nc\r\nd\r\ne", arial10() },
        Reading{ "no_size_is_the_smallest", "<FONT SIZE = \"x\">r", "r", with(0, QStringLiteral("Arial"), 8) }),
    [](const testing::TestParamInfo<Reading>& info) { return std::string(info.param.name); });

// A stored signature of many '<' with no '>' after them, and of unknown tags that each end only at
// the last '>': every '<' once looked for its '>' to the end of the text. The characters the reading
// looks at grow tenfold with a tenfold text, not a hundredfold.
TEST(HtmlToRichText, ReadsInTimeLinearInItsLength)
{
    // The text after the run of '<': none, or the one tag end.
    for (const QString& tail : { QString(), QStringLiteral("x>") }) {
        SCOPED_TRACE(tail.toStdString());
        std::uint64_t steps[2] = { 0, 0 };
        for (int i = 0; i < 2; ++i) {
            // The lengths are 65536 and 655360 characters, plus the tail.
            const QString html = QString(i == 0 ? 1 << 16 : 10 << 16, u'<') + tail;
            // The counter is a running total, so only the difference around the call belongs to
            // this reading.
            const std::uint64_t before = platform::WorkCount::total();
            const RichDocument doc = HtmlToRichText(html, arial10());
            steps[i] = platform::WorkCount::total() - before;
            EXPECT_EQ(doc.plainText(), html);
        }
        // This lower bound gives the ratio below its meaning: if the reader stopped counting its
        // characters, a small growth would prove nothing.
        EXPECT_GE(steps[0], 1u << 16) << "every character read is counted";
        // Linear reading gives a factor of about 10, and 12 leaves room for fixed costs. A search
        // to the end from each '<' would give about 100.
        EXPECT_LT(steps[1], 12 * steps[0]) << steps[0] << " steps, then " << steps[1] << " for ten times as much";
    }
}

// Reading an empty text does yield an empty document, as the "empty" case above shows. This check
// is what tells a caller not to put that document in place of the present one.
TEST(HtmlToRichText, AnEmptyTextLeavesTheEditorAlone)
{
    EXPECT_FALSE(htmlReplacesText(u""));
    EXPECT_TRUE(htmlReplacesText(u"a"));
}

// The first digit weighs 16: A0 is 10 * 16 + 0 = 160. In g7 the g adds nothing and the 7 still
// counts as the low digit.
TEST(HexPairToByte, CountsOnlyHexDigits)
{
    EXPECT_EQ(HexPairToByte(u"ff"), 255);
    EXPECT_EQ(HexPairToByte(u"A0"), 160);
    EXPECT_EQ(HexPairToByte(u"g7"), 7);
}

} // namespace
} // namespace dravik::richtext
