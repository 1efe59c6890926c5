/*
 * Keeps a formatted text as paragraphs of runs and turns plain text into that form. append() cuts
 * its text at paragraph breaks, so runs built through it hold none, and joins a piece to the last
 * run when the formats match. normalize() restores the shortest form after runs were changed by
 * other means. plainText() writes the breaks back between paragraphs.
 */
#include "richtext/rich_document.h"

namespace dravik::richtext {

bool isParagraphBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

QString RichParagraph::text() const
{
    QString all;
    for (const RichRun& run : runs)
        all += run.text;
    return all;
}

bool RichDocument::isEmpty() const
{
    // Two empty paragraphs are not an empty document, since the break between them is content.
    return paragraphs.isEmpty() || (paragraphs.size() == 1 && paragraphs.first().text().isEmpty());
}

QString RichDocument::plainText() const
{
    QString all;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        // Breaks stand only between paragraphs: "a" followed by an empty paragraph gives "a\r\n".
        if (i > 0)
            all += QStringLiteral("\r\n");
        all += paragraphs[i].text();
    }
    return all;
}

RichParagraph& RichDocument::lastParagraph()
{
    if (paragraphs.isEmpty())
        paragraphs.append(RichParagraph{});
    return paragraphs.last();
}

void RichDocument::append(const QString& text, const RichCharFormat& given)
{
    // A copy: callers may pass a format held by this document, which appending a paragraph moves.
    const RichCharFormat format = given;
    qsizetype start = 0;
    // Adds the text from start up to end to the last paragraph. The paragraph is fetched anew each
    // time because appending to the list can move it. The mark takes the format even when the
    // piece is empty, so an empty line remembers what to type in.
    const auto flush = [&](qsizetype end) {
        RichParagraph& para = lastParagraph();
        if (end > start) {
            const QString piece = text.mid(start, end - start);
            if (!para.runs.isEmpty() && para.runs.last().format == format)
                para.runs.last().text += piece;
            else
                para.runs.append(RichRun{ piece, format });
        }
        para.endFormat = format;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isParagraphBreak(c))
            continue;
        flush(i);
        // For "a\r\nb" this skips the LF, so start becomes 3 and one break is made. The pair must
        // come in one call; split over two calls it makes two breaks.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        RichParagraph next;
        next.alignment = lastParagraph().alignment;
        next.bullet = lastParagraph().bullet;
        next.endFormat = format;
        paragraphs.append(next);
        start = i + 1;
    }
    flush(text.size());
}

void RichDocument::normalize()
{
    for (RichParagraph& para : paragraphs) {
        QList<RichRun> merged;
        for (const RichRun& run : para.runs) {
            // Dropped before the comparison, so that an empty run can't keep two runs of one
            // format apart.
            if (run.text.isEmpty())
                continue;
            if (!merged.isEmpty() && merged.last().format == run.format)
                merged.last().text += run.text;
            else
                merged.append(run);
        }
        para.runs = merged;
        // The mark of a paragraph with text takes the format of its last character.
        if (!para.runs.isEmpty())
            para.endFormat = para.runs.last().format;
    }
}

} // namespace dravik::richtext
