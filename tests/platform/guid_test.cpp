/*
 * Checks the conversion between a GUID and its braced text in both directions: toString() writes
 * upper-case digits, while fromString() takes either case and gives a false result for other
 * forms.
 */
#include <gtest/gtest.h>

#include "platform/com/guid.h"

namespace {

using com::GUID;

TEST(Guid, RoundTripsThroughItsBracedText)
{
    const GUID g{ 0x0123ABCD, 0x4567, 0x89EF, { 0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10 } };
    EXPECT_EQ(g.toString(), "{0123ABCD-4567-89EF-FEDC-BA9876543210}");
    EXPECT_EQ(GUID::fromString(g.toString()), g);
    EXPECT_EQ(GUID::fromString("{0123abcd-4567-89ef-fedc-ba9876543210}"), g);
    EXPECT_EQ(com::IID_IDispatch.toString(), "{00020400-0000-0000-C000-000000000046}");
}

TEST(Guid, RejectsAnythingButTheBracedForm)
{
    // Each text after the empty one departs from the valid form in one way. The last two have a
    // space or a sign where a digit belongs, which strtoul-like parsing would let through.
    for (const char* text : {
             "",
             "0123ABCD-4567-89EF-FEDC-BA9876543210",
             "{0123ABCD-4567-89EF-FEDC-BA9876543210",
             "{0123ABCD-4567-89EF-FEDC-BA98765432100}",
             "{0123ABCD-4567-89EF-FEDCBA-9876543210}",
             "{0123ABCD_4567-89EF-FEDC-BA9876543210}",
             "{0123ABCG-4567-89EF-FEDC-BA9876543210}",
             "{ 123ABCD-4567-89EF-FEDC-BA9876543210}",
             "{+123ABCD-4567-89EF-FEDC-BA9876543210}",
         }) {
        EXPECT_FALSE(GUID::fromString(text)) << text;
    }
}

} // namespace
