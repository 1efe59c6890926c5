// The mail HTML against raw text: the reader never fails and takes time linear in its input (the
// run's time-out catches a quadratic one), no run holds a break, every size is one the editor
// offers, and what the writer writes reads back the same.
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "richtext/rich_text_html.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace dravik::richtext;
    const RichCharFormat typedIn;
    const RichDocument doc = HtmlToRichText(fuzzcheck::text(data, size), typedIn);
    for (const RichParagraph& para : doc.paragraphs)
        for (const RichRun& run : para.runs) {
            for (QChar c : run.text)
                FUZZ_CHECK(!isParagraphBreak(c));
            FUZZ_CHECK(run.format.heightTwips == typedIn.heightTwips
                || (run.format.heightTwips >= 8 * 20 && run.format.heightTwips <= 36 * 20));
        }
    fuzzcheck::expectStable(
        "mail html", doc, [&](const QString& t) { return HtmlToRichText(t, typedIn); },
        [](const RichDocument& d) { return RichTextToHtml(d); });
    return 0;
}
