/*
 * Checks com::Variant as a carrier of out-parameters: references that write through to the
 * caller's variables, arrays that are filled without changing their type, and arrays emptied down
 * to their type. The typed accessors return pointers, and the tests rely on null meaning that the
 * variant holds something else.
 */
#include <gtest/gtest.h>

#include "platform/com/variant.h"

namespace {

using com::Variant;

TEST(Variant, ByReferenceFormsWriteToTheCallersStorage)
{
    std::int16_t i2 = 0;
    std::int32_t i4 = 0;
    double r8 = 0;
    com::BSTR text;
    Variant inner;
    // The list copies each variant into the vector, and the copies still lead to the same
    // variables, which must outlive args.
    std::vector<Variant> args{ Variant::byRef(&i2), Variant::byRef(&i4), Variant::byRef(&r8), Variant::byRef(&text),
        Variant::byRef(&inner) };

    EXPECT_EQ(args[0].vt(), com::VT_BYREF | com::VT_I2);
    EXPECT_EQ(args[1].vt(), com::VT_BYREF | com::VT_I4);
    EXPECT_EQ(args[2].vt(), com::VT_BYREF | com::VT_R8);
    EXPECT_EQ(args[3].vt(), com::VT_BYREF | com::VT_BSTR);
    EXPECT_EQ(args[4].vt(), com::VT_BYREF | com::VT_VARIANT);
    for (const Variant& v : args)
        EXPECT_TRUE(v.isByRef());
    // A reference is not the value itself, nor a reference of another type.
    EXPECT_EQ(args[1].i4(), nullptr);
    EXPECT_EQ(args[1].refI2(), nullptr);

    // What a callee does with out-parameters.
    *args[0].refI2() = -2;
    *args[1].refI4() = -406;
    *args[2].refR8() = 1.5;
    *args[3].refBstr() = "caf\xC3\xA9";
    *args[4].refVariant() = Variant(com::ByteArray{ 1, 2 });
    EXPECT_EQ(i2, -2);
    EXPECT_EQ(i4, -406);
    EXPECT_EQ(r8, 1.5);
    EXPECT_EQ(text, "caf\xC3\xA9");
    // A reference to a Variant lets the callee change even the type: inner began with no value and
    // now holds a byte array.
    ASSERT_NE(inner.bytes(), nullptr);
    EXPECT_EQ(*inner.bytes(), (com::ByteArray{ 1, 2 }));
}

TEST(Variant, OutArrayKeepsTheTypeTheCallerSet)
{
    Variant bytesOut{ com::ByteArray{} };
    bytesOut.setBytesKeepingType({ 7, 8, 9 });
    EXPECT_EQ(bytesOut.vt(), com::VT_ARRAY | com::VT_UI1);
    EXPECT_EQ(*bytesOut.bytes(), (com::ByteArray{ 7, 8, 9 }));

    Variant textsOut{ com::BstrArray{} };
    // The empty text in the middle must keep its place as one of three entries.
    textsOut.setBstrsKeepingType({ "a", "", "c" });
    EXPECT_EQ(textsOut.vt(), com::VT_ARRAY | com::VT_BSTR);
    EXPECT_EQ(*textsOut.bstrs(), (com::BstrArray{ "a", "", "c" }));
}

TEST(Variant, ReleasingArrayDataKeepsTheDescriptor)
{
    Variant in{ com::ByteArray(64, 0xAB) };
    // Drops the 64 bytes but not the array, so bytes() still gives a pointer, now to an empty one.
    in.releaseArrayData();
    EXPECT_EQ(in.vt(), com::VT_ARRAY | com::VT_UI1);
    ASSERT_NE(in.bytes(), nullptr);
    EXPECT_TRUE(in.bytes()->empty());

    Variant number{ std::int32_t{ 5 } };
    // On a value that is no array the call changes nothing.
    number.releaseArrayData();
    EXPECT_EQ(*number.i4(), 5);
}

} // namespace
