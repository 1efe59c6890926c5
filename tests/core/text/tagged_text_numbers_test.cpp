#include "core/text/tagged_text.h"

#include <gtest/gtest.h>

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
        { u"the long text of a field that starts without a number at all", 0, 0, 0.0 },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(TaggedText::toInt(text), c.asInt) << text.toStdString();
        EXPECT_EQ(TaggedText::toLong(text), c.asLong) << text.toStdString();
        EXPECT_DOUBLE_EQ(TaggedText::toDouble(text), c.asDouble) << text.toStdString();
    }
}

} // namespace
} // namespace dravik
