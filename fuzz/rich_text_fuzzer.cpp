// The rich-edit exchange format against raw text: the reader never fails, no run it makes holds a
// break, the writer's text is plain ASCII, and what it writes reads back the same. The input also
// goes in as a face name and a run's text, which the writer must carry through unchanged.
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"

namespace {

using dravik::richtext::RichDocument;

void expectNoBreakInRuns(const RichDocument& doc)
{
    for (const auto& para : doc.paragraphs)
        for (const auto& run : para.runs)
            for (QChar c : run.text)
                FUZZ_CHECK(!dravik::richtext::isParagraphBreak(c));
}

void expectAscii(const QString& text)
{
    for (QChar c : text)
        FUZZ_CHECK(c.unicode() < 0x80);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace dravik::richtext;
    const QString raw = fuzzcheck::text(data, size);
    const RichDocument doc = RtfReader::read(raw);
    expectNoBreakInRuns(doc);
    expectAscii(RtfWriter::write(doc));
    fuzzcheck::expectStable(
        "rtf", doc, [](const QString& t) { return RtfReader::read(t); },
        [](const RichDocument& d) { return RtfWriter::write(d); });

    // A face as the editors can hold it: a name of at most 31 characters without surrounding blanks
    // (a font table entry is trimmed) or the ';' that ends an entry.
    RichCharFormat format;
    const QString face = raw.left(31).trimmed();
    if (!face.isEmpty() && !face.contains(u';'))
        format.face = face;
    RichDocument typed;
    typed.append(raw, format);
    typed.normalize();
    expectNoBreakInRuns(typed);
    const QString written = RtfWriter::write(typed);
    expectAscii(written);
    const RichDocument read = RtfReader::read(written);
    FUZZ_CHECK(read.plainText() == typed.plainText());
    if (!typed.isEmpty() && !typed.paragraphs.first().runs.isEmpty())
        FUZZ_CHECK(read.paragraphs.first().runs.first().format.face == format.face);
    return 0;
}
