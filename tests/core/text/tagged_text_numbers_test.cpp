#include "core/text/tagged_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <random>
#include <string>

namespace dravik {
namespace {

// Numbers are read from the leading characters only; a character beyond Latin-1 ends a number as any
// other non-digit does, wherever in the text it stands.
TEST(TaggedTextNumbers, ANumberEndsAtTheFirstCharacterThatCannotContinueIt)
{
    struct Case {
        const char16_t* text;
        int asInt;
        qint64 asLong;
        double asDouble;
    };
    const Case cases[] = {
        { u"", 0, 0, 0.0 },
        { u"  42", 42, 42, 42.0 },
        { u"-7 days", -7, -7, -7.0 },
        { u"12.5", 12, 12, 12.5 },
        { u"1e3", 1, 1, 1000.0 },
        { u"12\u6f22", 12, 12, 12.0 },
        { u"3.5\u20ac", 3, 3, 3.5 },
        { u"\u6f2212", 0, 0, 0.0 },
        { u"9\u00e9", 9, 9, 9.0 },
        { u"99999999999", 2147483647, 99999999999, 99999999999.0 },
        { u"0", 0, 0, 0.0 },
        { u"000123", 123, 123, 123.0 },
        { u"123456789", 123456789, 123456789, 123456789.0 },
        { u"2147483648", 2147483647, 2147483648, 2147483648.0 },
        { u"100012,", 100012, 100012, 100012.0 },
        { u"the long text of a field that starts without a number at all", 0, 0, 0.0 },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(TaggedText::toInt(text), c.asInt) << text.toStdString();
        EXPECT_EQ(TaggedText::toLong(text), c.asLong) << text.toStdString();
        EXPECT_DOUBLE_EQ(TaggedText::toDouble(text), c.asDouble) << text.toStdString();
    }
}

// The double the C library's reading gives for a text it reads whole.
double readWhole(const std::string& text)
{
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Money, durations and other plain decimals read to the very same double as the C library reads them,
// however many digits they carry and on whichever side of the point.
TEST(TaggedTextNumbers, PlainDecimalsReadToTheSameDoubleAsTheCLibrary)
{
    const char* const fixed[] = { "0.000", "12.500", "10560.000", "0.1", "0.3", "2.675", "-3.75", "5.", ".5", "00012.5",
        "123456789012.345", "1234567890123.4567", "99999999999999.9", "999999999999999", "9007199254740993",
        "0.000000000000001", "1e-7", "4.35", "8.1" };
    for (const char* text : fixed) {
        const double read = TaggedText::toDouble(QString::fromLatin1(text));
        EXPECT_EQ(read, readWhole(text)) << text;
    }
    std::mt19937_64 random(95);
    const std::uint64_t powers[] = { 1, 10, 100, 1000, 10000, 100000 };
    for (int i = 0; i < 20000; ++i) {
        const auto whole = static_cast<unsigned long long>(random() % 100000000000ULL);
        const int decimals = int(random() % 6);
        const auto part = static_cast<unsigned long long>(random() % powers[decimals]);
        char text[64];
        if (decimals == 0)
            std::snprintf(text, sizeof text, "%llu", whole);
        else
            std::snprintf(text, sizeof text, "%llu.%0*llu", whole, decimals, part);
        ASSERT_EQ(TaggedText::toDouble(QString::fromLatin1(text)), readWhole(text)) << text;
    }
}

} // namespace
} // namespace dravik
