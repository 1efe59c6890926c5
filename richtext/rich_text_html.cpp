/*
 * Converts between a RichDocument and the small HTML dialect the editor stores. Writing flattens
 * the document into cells, one for each character or half of a line break, and writes a tag
 * wherever a cell's style, font or alignment differs from what is open. Reading walks the HTML
 * once, gathers text in a buffer and adds it to the document just before the current format or
 * alignment changes. Both sides share the size table and the exact tag spellings, so a change to
 * one needs the same change in the other. Tags the reader doesn't know stay in the text.
 */
#include "richtext/rich_text_html.h"

#include <algorithm>
#include <array>

#include "platform/work_count.h"

namespace dravik::richtext {

namespace {

// Pairs a point size with its number in a FONT tag: 12 points is written as 3, and 3 is read back
// as 12 points.
struct StandardSize {
    int points;
    int number;
};
// Must stay sorted by points, since its first and last entries give the smallest and largest size
// allowed.
constexpr std::array<StandardSize, 7> kStandardSizes
    = { { { 8, 1 }, { 10, 2 }, { 12, 3 }, { 14, 4 }, { 18, 5 }, { 24, 6 }, { 36, 7 } } };

// The longest face name a character format holds.
constexpr qsizetype kMaxFaceLength = 31;

// Two hex digits for each part, padded with zero: red 255, green 128, blue 0 gives "ff8000". The
// reader accepts a colour only with exactly six digits.
QString colorText(const RichColor& color)
{
    return QStringLiteral("%1%2%3")
        .arg(color.red, 2, 16, QLatin1Char('0'))
        .arg(color.green, 2, 16, QLatin1Char('0'))
        .arg(color.blue, 2, 16, QLatin1Char('0'));
}

// A size in the table is written as its number, any other as the points themselves: 12 becomes "3"
// and 11 stays "11". The two can't be confused, because the numbers end at 7 and the points begin
// at 8. Face and colour go in with one arg() call, so a percent sign in a face name is not taken
// for a placeholder.
QString fontTag(const QString& face, int points, const RichColor& color)
{
    for (const StandardSize& size : kStandardSizes)
        if (size.points == points)
            return QStringLiteral("<FONT SIZE = \"%1\"  FACE = \"%2\" COLOR = \"#%3\">")
                .arg(size.number)
                .arg(face, colorText(color));
    return QStringLiteral("<FONT SIZE = \"%1\" FACE = \"%2\" COLOR = \"#%3\">").arg(points).arg(face, colorText(color));
}

// One character of the editor as the writer reads it at its position.
struct Cell {
    QChar c;
    // Points into the document being written, which must stay unchanged while the cells are in
    // use.
    const RichCharFormat* format;
    RichAlignment alignment;
};

// Between two paragraphs stand a CR and an LF cell with the format of the paragraph's mark. The
// last paragraph gets none, so when it is empty it yields no cell, and its own format and
// alignment are not written.
QList<Cell> cellsOf(const RichDocument& document)
{
    QList<Cell> cells;
    for (qsizetype p = 0; p < document.paragraphs.size(); ++p) {
        const RichParagraph& para = document.paragraphs[p];
        for (const RichRun& run : para.runs)
            for (QChar c : run.text)
                cells.append(Cell{ c, &run.format, para.alignment });
        if (p + 1 < document.paragraphs.size()) {
            cells.append(Cell{ u'\r', &para.endFormat, para.alignment });
            cells.append(Cell{ u'\n', &para.endFormat, para.alignment });
        }
    }
    return cells;
}

struct StyleTag {
    int effect;
    const char16_t* open;
    const char16_t* close;
};
// The writer keeps one open flag for each entry at the same index, so its array must grow with
// this table.
constexpr std::array<StyleTag, 4> kStyleTags = { { { kBold, u"<B>", u"</B>" }, { kItalic, u"<I>", u"</I>" },
    { kUnderline, u"<U>", u"</U>" }, { kStrikeOut, u"<STRIKE>", u"</STRIKE>" } } };

struct AlignTag {
    RichAlignment alignment;
    const char16_t* open;
    const char16_t* close;
};
// Justify has no entry, so such a paragraph is written without an alignment tag.
constexpr std::array<AlignTag, 3> kAlignTags
    = { { { RichAlignment::Center, u"<CENTER>", u"</CENTER>" }, { RichAlignment::Left, u"<DIV ALIGN=LEFT>", u"</DIV>" },
        { RichAlignment::Right, u"<DIV ALIGN=RIGHT>", u"</DIV>" } } };

// The smallest and largest size the editor's size box offers: a tag outside them was not written by
// this editor, and an unbounded one would overflow the height in twips.
constexpr int kMinPoints = kStandardSizes.front().points;
constexpr int kMaxPoints = kStandardSizes.back().points;

// The absolute value of a text's leading decimal number, as C's atoi reads it but without its
// overflow, within the sizes the editor offers.
int leadingSize(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    qint64 value = 0;
    // Stops as soon as the value passes the largest size, so a long row of digits can't overflow:
    // "1000" stops at 100, which the clamp turns into 36. Text without digits gives 0 and so 8.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value <= kMaxPoints; ++i)
        value = value * 10 + (text[i].unicode() - u'0');
    return int(std::clamp<qint64>(value, kMinPoints, kMaxPoints));
}

// Reads size, face and colour into the format and leaves its effects alone, since those come from
// tags of their own. A missing size gives 10 points and a missing face gives Arial, while a
// missing colour keeps the one in force.
void applyFontTag(QStringView tag, RichCharFormat& format)
{
    // A few searches through the tag, each at most its length.
    platform::WorkCount::add(static_cast<std::uint64_t>(tag.size()));
    int points = 10;
    const qsizetype q1 = tag.indexOf(u'"');
    const qsizetype q2 = q1 < 0 ? -1 : tag.indexOf(u'"', q1 + 1);
    if (q2 >= 0) {
        const QStringView number = tag.mid(q1 + 1, q2 - q1 - 1);
        // Marks that the number was not found in the table, as with "11", which is then read as
        // points.
        points = -1;
        for (const StandardSize& size : kStandardSizes)
            if (number == QString::number(size.number))
                points = size.points;
        if (points < 0)
            points = leadingSize(number);
    }

    QString face = QStringLiteral("Arial");
    constexpr QStringView kFace = u"FACE = \"";
    if (const qsizetype at = tag.indexOf(kFace); at >= 0) {
        const qsizetype start = at + kFace.size();
        // The closing quote is looked for from the name's second character on.
        const qsizetype end = tag.indexOf(u'"', start + 1);
        if (end >= 0)
            face = tag.mid(start, end - start).left(kMaxFaceLength).toString();
    }

    constexpr QStringView kColor = u"COLOR = \"#";
    if (const qsizetype at = tag.indexOf(kColor); at >= 0) {
        const qsizetype start = at + kColor.size();
        const qsizetype end = tag.indexOf(u'"', start);
        if (end >= 0 && end - start == 6) {
            const QStringView hex = tag.mid(start, 6);
            format.color
                = RichColor{ HexPairToByte(hex.mid(0, 2)), HexPairToByte(hex.mid(2, 2)), HexPairToByte(hex.mid(4, 2)) };
        }
        // Without six digits the colour stays what it was.
    }
    // 20 twips to the point, so 12 points become 240.
    format.heightTwips = points * 20;
    format.face = face;
}

} // namespace

// Walks the cells with a record of which tags are open, and writes only the differences. A
// document without cells gives an empty string.
QString RichTextToHtml(const RichDocument& document)
{
    const QList<Cell> cells = cellsOf(document);
    QString html;
    if (cells.isEmpty())
        return html;

    std::array<bool, 4> styleOpen{};
    std::array<bool, 3> alignOpen{};
    bool fontOpen = false;
    QString lastFace;
    int lastPoints = 0;
    RichColor lastColor;
    bool previousNotBlank = true;

    for (const Cell& cell : cells) {
        const RichCharFormat& format = *cell.format;
        for (std::size_t s = 0; s < kStyleTags.size(); ++s) {
            const bool on = (format.effects & kStyleTags[s].effect) != 0;
            if (on && !styleOpen[s]) {
                html += QStringView(kStyleTags[s].open);
                styleOpen[s] = true;
            } else if (!on && styleOpen[s]) {
                html += QStringView(kStyleTags[s].close);
                styleOpen[s] = false;
            }
        }

        // A size outside the size box would be written as a number that reads back as another size
        // (2 points as SIZE = "2", which is 10): it keeps the nearest size the editor offers.
        const int points = std::clamp(format.heightTwips / 20, kMinPoints, kMaxPoints);
        // The first cell is compared with itself, so the change test below fails and the branch
        // for a font not yet open writes the first tag.
        if (lastFace.isEmpty()) {
            lastFace = format.face;
            lastPoints = points;
            lastColor = format.color;
        }
        // At most one FONT tag is open at a time: the old one is closed before the next begins.
        if (format.face != lastFace || points != lastPoints || !(format.color == lastColor)) {
            if (fontOpen)
                html += QStringLiteral("</FONT>");
            html += fontTag(format.face, points, format.color);
            fontOpen = true;
            lastFace = format.face;
            lastPoints = points;
            lastColor = format.color;
        } else if (!fontOpen) {
            html += fontTag(format.face, points, format.color);
            fontOpen = true;
        }

        // Done before the character is written, so a new paragraph's tag follows the BR of the one
        // before. From left to centre the opening tag comes before the old closing one; the reader
        // takes alignment from opening tags only.
        for (std::size_t a = 0; a < kAlignTags.size(); ++a) {
            const bool on = cell.alignment == kAlignTags[a].alignment;
            if (on && !alignOpen[a]) {
                html += QStringView(kAlignTags[a].open);
                alignOpen[a] = true;
            } else if (!on && alignOpen[a]) {
                html += QStringView(kAlignTags[a].close);
                alignOpen[a] = false;
            }
        }

        switch (cell.c.unicode()) {
        case u' ':
            // Only the first blank in a row is a plain space, as HTML would fold the rest into
            // one: two blanks between letters become a space and "&nbsp", without a semicolon,
            // which is the form the reader looks for.
            html += previousNotBlank ? QStringLiteral(" ") : QStringLiteral("&nbsp");
            break;
        case u'\r':
            html += QStringLiteral("<BR>");
            break;
        // The CR cell before it has already written the BR for the whole break.
        case u'\n':
            break;
        // Typed markup stays text: the reader turns these back into the characters.
        case u'<':
            html += QStringLiteral("&lt;");
            break;
        case u'>':
            html += QStringLiteral("&gt;");
            break;
        case u'&':
            html += QStringLiteral("&amp;");
            break;
        default:
            html += cell.c;
        }
        previousNotBlank = cell.c != u' ';
    }

    // Whatever the last cell left open is closed here.
    for (std::size_t s = 0; s < kStyleTags.size(); ++s)
        if (styleOpen[s])
            html += QStringView(kStyleTags[s].close);
    if (fontOpen)
        html += QStringLiteral("</FONT>");
    for (std::size_t a = 0; a < kAlignTags.size(); ++a)
        if (alignOpen[a])
            html += QStringView(kAlignTags[a].close);
    return html;
}

// Empty HTML gives a document without paragraphs; any other input gives at least one. Text takes
// the default format until a tag changes it.
RichDocument HtmlToRichText(QStringView html, const RichCharFormat& defaultFormat)
{
    RichDocument document;
    if (html.isEmpty())
        return document;
    // Stands when the HTML holds only tags and no text, as then nothing is appended that would set
    // the mark's format.
    document.lastParagraph().endFormat = defaultFormat;
    RichCharFormat work = defaultFormat;
    QString pending; // text typed in the work format, not yet added

    // Must run before the work format changes, or text already gathered would take the new format.
    const auto flush = [&] {
        if (!pending.isEmpty())
            document.append(pending, work);
        pending.clear();
    };
    const auto setEffect = [&](int effect, bool on) {
        flush();
        work.effects = on ? (work.effects | effect) : (work.effects & ~effect);
    };
    const auto setAlignment = [&](RichAlignment alignment) {
        // The buffer may hold a line break whose paragraph doesn't exist yet. Adding it first
        // makes the alignment fall on the new paragraph instead of the one before it.
        flush();
        document.lastParagraph().alignment = alignment;
    };

    // The next '>' at or after j, found once and kept until j passes it: looking for it anew at every
    // '<' made a text of many '<' and few '>' quadratic.
    qsizetype nextClose = -1;
    bool noMoreClose = false;
    // Relies on being called with positions that never go back, as the main loop does; a kept
    // result would otherwise miss an earlier '>'.
    const auto closeFrom = [&](qsizetype from) -> qsizetype {
        if (noMoreClose)
            return -1;
        if (nextClose < from) {
            nextClose = html.indexOf(u'>', from);
            noMoreClose = nextClose < 0;
            platform::WorkCount::add(static_cast<std::uint64_t>((noMoreClose ? html.size() : nextClose + 1) - from));
        }
        return nextClose;
    };

    qsizetype j = 0;
    while (j < html.size()) {
        platform::WorkCount::add(1);
        const QChar c = html[j];
        if (c == u'<') {
            const qsizetype close = closeFrom(j);
            // With no '>' left, this '<' can't begin a tag and is plain text.
            if (close < 0) {
                pending += c;
                ++j;
                continue;
            }
            const QStringView tag = html.mid(j, close - j + 1);
            // Compares the whole tag, ignoring case: "<br>" is known, but a B tag with a space
            // before its '>' is not.
            const auto is = [&](QStringView known) { return tag.compare(known, Qt::CaseInsensitive) == 0; };
            bool known = true;
            if (is(u"<BR>"))
                pending += QStringLiteral("\r\n");
            else if (is(u"<B>") || is(u"</B>"))
                setEffect(kBold, !tag.startsWith(u"</"));
            else if (is(u"<I>") || is(u"</I>"))
                setEffect(kItalic, !tag.startsWith(u"</"));
            else if (is(u"<U>") || is(u"</U>"))
                setEffect(kUnderline, !tag.startsWith(u"</"));
            else if (is(u"<STRIKE>") || is(u"</STRIKE>"))
                setEffect(kStrikeOut, !tag.startsWith(u"</"));
            else if (is(u"<CENTER>"))
                setAlignment(RichAlignment::Center);
            else if (is(u"<DIV ALIGN=LEFT>"))
                setAlignment(RichAlignment::Left);
            else if (is(u"<DIV ALIGN=RIGHT>"))
                setAlignment(RichAlignment::Right);
            else if (is(u"</CENTER>") || is(u"</DIV>") || is(u"</FONT>"))
                ;
            else if (tag.startsWith(u"<FONT SIZE = ")) {
                // Text before the tag still belongs to the old font.
                flush();
                applyFontTag(tag, work);
            } else
                known = false;
            if (known) {
                j = close + 1;
            } else {
                // Only the '<' is taken as text, and reading goes on right behind it, so a real
                // tag further in is still found: in "<x<B>" the "<x" stays as text and the B tag
                // turns bold on.
                pending += c;
                ++j;
            }
            continue;
        }
        // The decoded character is stepped over and never read again, so "&amp;lt;" gives the text
        // "&lt;" and not a '<'.
        if (c == u'&') {
            const QStringView rest = html.mid(j + 1);
            if (j + 4 < html.size() && rest.startsWith(u"nbsp")) {
                pending += u' ';
                // Five characters, the '&' and "nbsp"; a semicolon behind them would stay as text.
                j += 5;
            } else if (rest.startsWith(u"lt;")) {
                pending += u'<';
                j += 4;
            } else if (rest.startsWith(u"gt;")) {
                pending += u'>';
                j += 4;
            } else if (rest.startsWith(u"amp;")) {
                pending += u'&';
                j += 5;
            } else {
                pending += c;
                ++j;
            }
            continue;
        }
        pending += c;
        ++j;
    }
    flush();
    // Joins neighbouring runs that ended up with the same format and sets each text paragraph's
    // mark from its last character.
    document.normalize();
    return document;
}

// Takes both cases of hex digit: "fF" gives 255. A character that is no hex digit counts as 0, so
// "1g" gives 16, and a missing one does too, so "7" alone gives 112.
quint8 HexPairToByte(QStringView pair)
{
    const auto digit = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= u'1' && u <= u'9')
            return u - u'0';
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        // Also the way '0' gets its value.
        return 0;
    };
    const int high = pair.size() > 0 ? digit(pair[0]) : 0;
    const int low = pair.size() > 1 ? digit(pair[1]) : 0;
    return static_cast<quint8>(high * 16 + low);
}

} // namespace dravik::richtext
