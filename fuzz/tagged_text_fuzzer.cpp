// The lexical helpers every tagged-text reader leans on, against raw text: numbers, times, item
// lines and field lists never fail on what they are given, and what they write reads back the same.
// The same bytes as a text of the code page, as records and code-page files hand them over, read as
// the code page's own converter reads them and go back unchanged.
#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/text/code_page_gate.h"
#include "core/text/tagged_text.h"
#include "fuzz_check.h"
#include "serverapi/wire/windows1252.h"

namespace {

// A short plain number is read straight; whatever the path, an int is the long clamped to its range.
void expectIntIsClampedLong(QStringView text)
{
    using dravik::TaggedText;
    FUZZ_CHECK(TaggedText::toInt(text) == std::clamp<qint64>(TaggedText::toLong(text), INT_MIN, INT_MAX));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using dravik::TaggedText;
    if (size == 0)
        return 0;
    const QChar separator = QChar(data[0] % 2 ? u',' : u'>');
    const QString raw = fuzzcheck::text(data + 1, size - 1);

    const std::string_view ansi(reinterpret_cast<const char*>(data + 1), size - 1);
    const QString fromCodePage = dravik::fromAnsi(ansi);
    FUZZ_CHECK(fromCodePage == QString::fromStdString(ombrix::ansiToUtf8(ansi)));
    FUZZ_CHECK(dravik::toAnsi(fromCodePage) == ansi);
    expectIntIsClampedLong(raw);
    expectIntIsClampedLong(fromCodePage);

    const QStringList lines = TaggedText::lines(raw);
    FUZZ_CHECK(lines.join(u'\n').size() <= raw.size());
    for (const QString& line : lines) {
        if (TaggedText::isItemLine(line))
            FUZZ_CHECK(TaggedText::itemBody(line).size() == line.size() - 2);
        expectIntIsClampedLong(line);
    }

    fuzzcheck::expectStable(
        "money", TaggedText::toDouble(raw), [](const QString& t) { return TaggedText::toDouble(t); },
        [](double v) { return TaggedText::money(v); });
    fuzzcheck::expectStable(
        "seconds", TaggedText::fromSeconds(raw), [](const QString& t) { return TaggedText::fromSeconds(t); },
        [](const QDateTime& t) { return TaggedText::seconds(t); });
    fuzzcheck::expectStable(
        "int", TaggedText::toInt(raw), [](const QString& t) { return TaggedText::toInt(t); },
        [](int v) { return QString::number(v); });

    // The fields of a list, taken one by one, are the whole text less the separators between them.
    TaggedText::Fields fields(raw);
    qsizetype taken = 0;
    int count = 0;
    while (!fields.atEnd()) {
        const bool more = fields.hasAhead(separator);
        taken += fields.next(separator).size() + (more ? 1 : 0);
        FUZZ_CHECK(++count <= raw.size());
    }
    FUZZ_CHECK(taken == raw.size());
    return 0;
}
