/*
 * Carries a text between a QTextDocument and the plain RichDocument model, and through that model
 * to and from RTF and the mail HTML. Reading out walks blocks and fragments into paragraphs and
 * runs; writing in clears the document and rebuilds it with one cursor. The get and set functions
 * at the end chain these two conversions with the RTF and HTML code. The document's default font
 * supplies face and size wherever a fragment sets none, on the way out as well as on the way in.
 */
#include "richtext/text_document_bridge.h"

#include "richtext/rich_text_html.h"
#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace dravik::richtext {

namespace {

RichAlignment fromQt(Qt::Alignment alignment)
{
    // Qt's value is a set of flags that may also hold vertical bits, so each horizontal bit is
    // tested by mask instead of comparing the whole value. No match, zero included, counts as
    // left.
    if (alignment & Qt::AlignHCenter)
        return RichAlignment::Center;
    if (alignment & Qt::AlignRight)
        return RichAlignment::Right;
    if (alignment & Qt::AlignJustify)
        return RichAlignment::Justify;
    return RichAlignment::Left;
}

Qt::Alignment toQt(RichAlignment alignment)
{
    switch (alignment) {
    case RichAlignment::Center:
        return Qt::AlignHCenter;
    case RichAlignment::Right:
        return Qt::AlignRight;
    case RichAlignment::Justify:
        return Qt::AlignJustify;
    case RichAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

RichCharFormat defaultFormat(const QTextDocument& document)
{
    RichCharFormat format;
    const QFont font = document.defaultFont();
    if (!font.family().isEmpty())
        format.face = font.family();
    // A font sized in pixels reports a point size of -1; the model's own default height stays
    // then. A twip is a twentieth of a point, so 8.25 pt gives 165.
    if (font.pointSizeF() > 0)
        format.heightTwips = static_cast<int>(std::lround(font.pointSizeF() * 20));
    return format;
}

RichCharFormat richFormat(const QTextCharFormat& format, const RichCharFormat& fallback)
{
    RichCharFormat rich = fallback;
    // Only face, height and colour fall back. The effects start from none, because the getters
    // below already answer "not bold", "not italic" and so on for a format that sets nothing.
    rich.effects = 0;
    // Heavier weights than Bold fold into the one bold bit, and textFormat gives them back as
    // plain Bold.
    if (format.fontWeight() >= QFont::Bold)
        rich.effects |= kBold;
    if (format.fontItalic())
        rich.effects |= kItalic;
    if (format.fontUnderline())
        rich.effects |= kUnderline;
    if (format.fontStrikeOut())
        rich.effects |= kStrikeOut;
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        rich.heightTwips = static_cast<int>(std::lround(format.fontPointSize() * 20));
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        rich.face = families.first();
    // A default brush would read as a real colour, so the property is tested first; without it the
    // run keeps the fallback's colour. The model has no alpha, so that part of the colour is
    // dropped.
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor c = format.foreground().color();
        rich.color
            = RichColor{ static_cast<quint8>(c.red()), static_cast<quint8>(c.green()), static_cast<quint8>(c.blue()) };
    }
    return rich;
}

QTextCharFormat textFormat(const RichCharFormat& format)
{
    QTextCharFormat text;
    text.setFontWeight((format.effects & kBold) ? QFont::Bold : QFont::Normal);
    text.setFontItalic((format.effects & kItalic) != 0);
    text.setFontUnderline((format.effects & kUnderline) != 0);
    text.setFontStrikeOut((format.effects & kStrikeOut) != 0);
    // A height of zero or less leaves the size unset, and the text then shows in the document's
    // default size. Dividing by 20.0 keeps fractions: 165 twips give 8.25 pt.
    if (format.heightTwips > 0)
        text.setFontPointSize(format.heightTwips / 20.0);
    text.setFontFamilies(QStringList{ format.face });
    text.setForeground(QColor(format.color.red, format.color.green, format.color.blue));
    return text;
}

RichDocument fromTextDocument(const QTextDocument& document)
{
    const RichCharFormat fallback = defaultFormat(document);
    RichDocument rich;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        RichParagraph para;
        para.alignment = fromQt(block.blockFormat().alignment());
        para.bullet = block.textList() != nullptr;
        // An empty block has no fragments and so gets no runs; the format of its paragraph mark is
        // then what keeps its font and size.
        para.endFormat = richFormat(block.charFormat(), fallback);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString text = fragment.text();
            // A line break inside a paragraph is kept as a paragraph break by the stored forms.
            text.replace(QChar::LineSeparator, QChar(u' '));
            para.runs.append(RichRun{ text, richFormat(fragment.charFormat(), fallback) });
        }
        rich.paragraphs.append(para);
    }
    rich.normalize();
    return rich;
}

void toTextDocument(const RichDocument& rich, QTextDocument& document)
{
    document.clear();
    QTextCursor cursor(&document);
    // Groups the whole rebuild, so the document handles it as one edit instead of one per
    // paragraph and run.
    cursor.beginEditBlock();
    QTextList* list = nullptr;
    for (qsizetype i = 0; i < rich.paragraphs.size(); ++i) {
        const RichParagraph& para = rich.paragraphs[i];
        QTextBlockFormat blockFormat;
        blockFormat.setAlignment(toQt(para.alignment));
        const QTextCharFormat markFormat = textFormat(para.endFormat);
        // A cleared document still has one empty block. The first paragraph takes that block over,
        // since inserting one would leave a blank line on top; three paragraphs make two
        // insertBlock calls.
        if (i == 0) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(markFormat);
        } else {
            cursor.insertBlock(blockFormat, markFormat);
        }
        if (para.bullet) {
            // Neighbouring bullets share one QTextList. createList makes a list with the current
            // block as its first item, and later bullets are added to it.
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(QTextListFormat::ListDisc);
        } else {
            // A plain paragraph ends the list, so bullet, bullet, plain, bullet gives two lists.
            list = nullptr;
        }
        for (const RichRun& run : para.runs)
            cursor.insertText(run.text, textFormat(run.format));
        cursor.setCharFormat(markFormat);
    }
    cursor.endEditBlock();
}

QString getRtf(const QTextDocument& document)
{
    return RtfWriter::write(fromTextDocument(document));
}

void setRtf(QTextDocument& document, QStringView rtf)
{
    // The RTF is parsed and the default font read before toTextDocument runs, which matters
    // because that call begins by clearing the document.
    toTextDocument(RtfReader::read(rtf, defaultFormat(document)), document);
}

QString getHtml(const QTextDocument& document)
{
    return RichTextToHtml(fromTextDocument(document));
}

void setHtml(QTextDocument& document, QStringView html)
{
    // The test has to come before the conversion: toTextDocument clears the document even when the
    // model it gets holds no paragraph.
    if (htmlReplacesText(html))
        toTextDocument(HtmlToRichText(html, defaultFormat(document)), document);
}

} // namespace dravik::richtext
