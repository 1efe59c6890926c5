#include "core/model/rich_text_entries.h"

#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"

#include <algorithm>

namespace dravik {

namespace {

// A document read as rich text (or as plain text, when it is not RTF).
richtext::RichDocument documentOf(const QString& text)
{
    return richtext::RtfReader::read(text);
}

// The paragraphs of a document, less the empty ones at its end.
qsizetype writtenParagraphs(const richtext::RichDocument& document)
{
    qsizetype n = document.paragraphs.size();
    while (n > 0 && document.paragraphs[n - 1].text().isEmpty())
        --n;
    return n;
}

// Whether a document begins with the first count paragraphs of base (their text: an editor may
// write their formatting anew).
bool beginsWith(const richtext::RichDocument& document, const richtext::RichDocument& base, qsizetype count)
{
    if (document.paragraphs.size() < count)
        return false;
    for (qsizetype i = 0; i < count; ++i)
        if (document.paragraphs[i].text() != base.paragraphs[i].text())
            return false;
    return true;
}

} // namespace

RecordEntries richTextEntries(const QString& name)
{
    RecordEntries entries;
    entries.name = [name](const QString&) { return name; };
    entries.show = [](const QString& text) { return documentOf(text).plainText(); };
    // Paragraphs added after what was read, on both sides: the server's document, then this
    // session's new paragraphs.
    entries.combine = [](const QString& baseText, const QString& mineText,
                          const QString& theirsText) -> std::optional<RecordEntries::Combined> {
        if (mineText == theirsText)
            return RecordEntries::Combined{ theirsText, theirsText };
        const richtext::RichDocument base = documentOf(baseText);
        const richtext::RichDocument mine = documentOf(mineText);
        richtext::RichDocument merged = documentOf(theirsText);
        const qsizetype kept = writtenParagraphs(base);
        const qsizetype theirsEnd = writtenParagraphs(merged);
        if (!beginsWith(mine, base, kept) || !beginsWith(merged, base, kept) || writtenParagraphs(mine) <= kept
            || theirsEnd <= kept)
            return std::nullopt;
        merged.paragraphs.resize(theirsEnd);
        merged.paragraphs += mine.paragraphs.mid(std::min(kept, mine.paragraphs.size()));
        const QString text = richtext::RtfWriter::write(merged);
        return RecordEntries::Combined{ text, text };
    };
    return entries;
}

} // namespace dravik
