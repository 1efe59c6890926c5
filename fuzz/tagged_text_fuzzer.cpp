// The lexical helpers every tagged-text reader leans on, against raw text: numbers, times, item
// lines and field lists never fail on what they are given, and what they write reads back the same.
#include <QDateTime>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#include "core/text/tagged_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using dravik::TaggedText;
    if (size == 0)
        return 0;
    const QChar separator = QChar(data[0] % 2 ? u',' : u'>');
    const QString raw = fuzzcheck::text(data + 1, size - 1);

    const QStringList lines = TaggedText::lines(raw);
    FUZZ_CHECK(lines.join(u'\n').size() <= raw.size());
    for (const QString& line : lines) {
        if (TaggedText::isItemLine(line))
            FUZZ_CHECK(TaggedText::itemBody(line).size() == line.size() - 2);
        TaggedText::toInt(line);
        TaggedText::toLong(line);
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
