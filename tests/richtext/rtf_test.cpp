// The rich-edit exchange format: hand-written documents in the editor's own form are read, written
// and read again without losing text or formats, and what is written is plain ASCII.
#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"

#include <gtest/gtest.h>

namespace dravik::richtext {
namespace {

struct Fixture {
    const char* name;
    const char* rtf;
    QString text;
};

// The hundred groups are balanced, so the lost "b" in the nesting test comes from the depth and
// not from a missing brace.
const QString kNesting
    = QStringLiteral("{\\rtf1 a") + QString(100, u'{') + QStringLiteral("b") + QString(100, u'}') + QStringLiteral("}");

class RtfFixtures : public testing::TestWithParam<Fixture> { };

// The first reading is checked against the expected text, then its written form must read back as
// an equal document. Formats are thus compared only between the two readings;
// FormatsOfTheEditorsForm checks them against fixed values.
TEST_P(RtfFixtures, ReadWrittenAndReadAgainKeepTextAndFormats)
{
    const Fixture& f = GetParam();
    const RichDocument first = RtfReader::read(QString::fromUtf8(f.rtf));
    EXPECT_EQ(first.plainText(), f.text);

    const QString written = RtfWriter::write(first);
    // Other characters have to be written as escapes, so one raw character above 0x7f ends the
    // test with the whole output shown.
    for (QChar c : written)
        ASSERT_LT(c.unicode(), 0x80) << "not ASCII in " << written.toStdString();
    EXPECT_EQ(RtfReader::read(written), first) << written.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfFixtures,
    testing::Values(
        Fixture{ "fonts_colours_code_page",
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
            "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}}\r\n"
            "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
            "\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0\\fs20 Red bold\\cf0\\b0  and plain\\par\r\n"
            "\\pard\\qr\\i\\ul\\strike\\f1\\fs28 Caf\\'e9 \\u321?\\'f3d\\'80\\i0\\ulnone\\strike0\\par\r\n}\r\n",
            QStringLiteral("Red bold and plain\r\nCaf\u00e9 \u0141\u00f3d\u20ac") },
        Fixture{ "bullets",
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
            "\\viewkind4\\uc1\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
            "\\fi-200\\li200\\f0\\fs20 one\\par\r\n{\\pntext\\f1\\'B7\\tab}two\\par\r\n\\pard three\\par\r\n}",
            QStringLiteral("one\r\ntwo\r\nthree") },
        Fixture{ "unknown_group_picture_binary",
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\*\\generator Riched20 10.0;}"
            "{\\*\\unknowndest secret}\\pard\\fs20 before{\\pict\\wmetafile8\\picw10\\pich10 0102ff}"
            "{\\*\\shppict{\\pict\\pngblip 89504e47}}\\bin4 xy}z after\\par}",
            QStringLiteral("before after") },
        Fixture{ "missing_brace", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\b bold {\\i bold italic",
            QStringLiteral("bold bold italic") },
        Fixture{ "escapes_and_tab", "{\\rtf1 a\\{b\\}c\\\\d\\tab e}", QStringLiteral("a{b}c\\d\te") },
        Fixture{ "unicode_stand_ins", "{\\rtf1\\uc2 x\\u8364\\'80\\'80y\\uc0\\u8364 z{\\uc1\\u-4064?}}",
            QStringLiteral("x\u20acy\u20acz\uf020") },
        Fixture{ "not_rtf", "just text\r\nline two", QStringLiteral("just text\r\nline two") },
        // Breaks that come in as text end paragraphs, as "\par" does: a run never holds one.
        Fixture{ "breaks_as_text", "{\\rtf1 a\\'0d\\'0ab\\'0dc\\'0ad\\u8232?e\\u8233?f\\'0bg\\u133?h\\u13?\\par}",
            QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n") },
        Fixture{ "empty", "", QString() }),
    [](const testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

TEST(RtfReader, FormatsOfTheEditorsForm)
{
    const RichDocument doc = RtfReader::read(QString::fromUtf8(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}{\\colortbl ;\\red255\\green0\\blue0;}"
        "\\pard\\qc\\cf1\\b\\fs20 Red\\cf0\\b0  plain\\par\\pard\\qr\\i\\ul\\strike\\f1\\fs28 "
        "x\\par\\pard{\\pntext\\f0\\'B7\\tab}"
        "{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}y\\par}"));
    ASSERT_EQ(doc.paragraphs.size(), 3);
    const RichParagraph& first = doc.paragraphs[0];
    EXPECT_EQ(first.alignment, RichAlignment::Center);
    ASSERT_EQ(first.runs.size(), 2);
    // \fs counts half points: \fs20 is 10 points or 200 twips, and \fs28 further down is 14 points
    // or 280 twips.
    EXPECT_EQ(first.runs[0].format, (RichCharFormat{ kBold, 200, RichColor{ 255, 0, 0 }, QStringLiteral("Arial") }));
    // \cf0 and \b0 must undo colour and weight completely, so that the run equals a default
    // format.
    EXPECT_EQ(first.runs[1].format, RichCharFormat{});
    EXPECT_EQ(doc.paragraphs[1].alignment, RichAlignment::Right);
    EXPECT_EQ(doc.paragraphs[1].runs[0].format,
        (RichCharFormat{ kItalic | kUnderline | kStrikeOut, 280, RichColor{}, QStringLiteral("Times New Roman") }));
    EXPECT_FALSE(doc.paragraphs[1].bullet);
    // The bullet groups only mark the paragraph. Their \'B7 and tab must stay out of its text,
    // which the next check shows.
    EXPECT_TRUE(doc.paragraphs[2].bullet);
    EXPECT_EQ(doc.paragraphs[2].text(), QStringLiteral("y"));
}

TEST(RtfReader, NoRunHoldsABreak)
{
    const RichDocument doc = RtfReader::read(QString::fromUtf8("{\\rtf1 a\\'0d\\'0ab\\u8232?c\\'0c\\'0d}"));
    EXPECT_EQ(doc.paragraphs.size(), 4); // a, b, c, and the form feed's; the CR at the end is its end
    for (const RichParagraph& para : doc.paragraphs)
        for (const RichRun& run : para.runs)
            for (QChar c : run.text)
                EXPECT_FALSE(isParagraphBreak(c)) << run.text.toStdString();
}

// Face names outside the code page and with a tab come back as they were written.
TEST(RtfFontTable, FaceNamesSurviveTheFile)
{
    // The faces cover what the font table has to escape: characters outside the code page, a tab,
    // a letter inside the code page but outside ASCII, and the backslash and braces that are RTF
    // syntax themselves.
    for (const QString& face : { QStringLiteral("\u5b8b\u4f53"), QStringLiteral("Tab\tFace"),
             QStringLiteral("\u00c9l\u00e9gante \u0141"), QStringLiteral("Back\\slash {braced}") }) {
        RichDocument doc;
        RichCharFormat format;
        format.face = face;
        doc.append(QStringLiteral("x"), format);
        const QString rtf = RtfWriter::write(doc);
        for (QChar c : rtf)
            ASSERT_LT(c.unicode(), 0x80) << rtf.toStdString();
        const RichDocument read = RtfReader::read(rtf);
        // The sizes are asserted before the indexing below, which needs one paragraph with one
        // run.
        ASSERT_EQ(read.paragraphs.size(), 1) << rtf.toStdString();
        ASSERT_EQ(read.paragraphs[0].runs.size(), 1) << rtf.toStdString();
        EXPECT_EQ(read.paragraphs[0].runs[0].format.face, face) << rtf.toStdString();
    }
    // As written by the Chinese face's own editor: the table's "\\uN" and its stand-ins.
    const RichDocument stored = RtfReader::read(QString::fromUtf8(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset134 \\u23435?\\u20307?;}}\\uc1\\pard\\f0 x\\par}"));
    EXPECT_EQ(stored.paragraphs[0].runs[0].format.face, QStringLiteral("\u5b8b\u4f53"));
}

// The "a" stands before the deep groups and is kept; the "b" inside them is past the cap and never
// reaches the text.
TEST(RtfReader, NestingPastTheCapStopsReadingThere)
{
    EXPECT_EQ(RtfReader::read(kNesting).plainText(), QStringLiteral("a"));
}

TEST(RtfWriter, CharactersOutsideTheCodePageGoAsUnicodeWithAStandIn)
{
    RichDocument doc;
    doc.append(QStringLiteral("\u00e9\u0141{"), RichCharFormat{});
    const QString rtf = RtfWriter::write(doc);
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\'e9\\u321?\\{"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252"))) << rtf.toStdString();
}

} // namespace
} // namespace dravik::richtext
