/*
 * Checks number parsing and formatting against tables of text and value pairs. Each test runs once
 * in the C locale and once in a decimal-comma locale, and the same expected values must hold in
 * both. The fixture's ScopedLocale member is built with the test object, before SetUp() checks it
 * and the test body walks the tables.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

#include "serverapi/wire/numbers.h"
#include "tests/support/scoped_locale.h"

namespace {

namespace numbers = ombrix::numbers;

struct RealCase {
    const char* text;
    double value;
};

// Reading stops at the first character that doesn't fit, so 12,5 gives 12 and 1e gives 1; text
// with no number at its start gives 0.
const RealCase kReals[] = {
    { "12.5", 12.5 },
    { " 12.5", 12.5 },
    { "\t\n 12.5", 12.5 },
    { "+3", 3.0 },
    { "-3.25", -3.25 },
    { "1e3", 1000.0 },
    { "1e", 1.0 },
    { ".5", 0.5 },
    { "12,5", 12.0 },
    { "12.5 USD", 12.5 },
    { "0x10", 16.0 },
    { "", 0.0 },
    { " ", 0.0 },
    { "abc", 0.0 },
    { "+-3", 0.0 },
    { "-", 0.0 },
};

struct IntegerCase {
    const char* text;
    std::int64_t value;
};

// Values beyond 64 bits end at the nearest limit, and the two limits themselves are read exactly.
const IntegerCase kIntegers[] = {
    { "42", 42 },
    { "  -7", -7 },
    { "+8", 8 },
    { "12.9", 12 },
    { "12,5", 12 },
    { "3xyz", 3 },
    { "", 0 },
    { "x1", 0 },
    { "- 1", 0 },
    { "9223372036854775807", std::numeric_limits<std::int64_t>::max() },
    { "-9223372036854775808", std::numeric_limits<std::int64_t>::min() },
    { "99999999999999999999", std::numeric_limits<std::int64_t>::max() },
    { "-99999999999999999999", std::numeric_limits<std::int64_t>::min() },
};

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

// 2.25 and 2.5 have exact binary forms, so they are true ties and the even digit wins.
const FixedCase kFixed[] = {
    { 12.5, 3, "12.500" },
    { 0.0, 3, "0.000" },
    { 1234567.891, 3, "1234567.891" }, // never grouped
    { -0.25, 3, "-0.250" },
    { 2.25, 1, "2.2" }, // a tie rounds to even, as printf does
    { 5.0, 1, "5.0" },
    { 2.5, 0, "2" },
};

// The same table in the "C" locale and in a decimal-comma locale, where the C library's own
// conversions read "12.5" as 12 and write 12.5 as "12,500".
class Numbers : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_locale.active());
        // Without this check a locale that uses a point would pass both runs and prove nothing
        // about the comma.
        if (std::string(GetParam()) != "C") {
            ASSERT_STREQ(std::localeconv()->decimal_point, ",") << GetParam() << " must use a decimal comma";
        }
    }

private:
    testsupport::ScopedLocale m_locale{ GetParam() };
};

TEST_P(Numbers, RealsAreReadWithAPoint)
{
    for (const RealCase& c : kReals)
        EXPECT_DOUBLE_EQ(numbers::leadingReal(c.text), c.value) << '"' << c.text << '"';
}

TEST_P(Numbers, IntegersAreReadLikeStrtolAndClampedAtTheLimits)
{
    for (const IntegerCase& c : kIntegers)
        EXPECT_EQ(numbers::leadingInteger(c.text), c.value) << '"' << c.text << '"';
    // 3000000000 fits in 64 bits but not in a 32-bit int, so leadingInt needs a limit of its own.
    EXPECT_EQ(numbers::leadingInt("3000000000"), std::numeric_limits<int>::max());
    EXPECT_EQ(numbers::leadingInt("-3000000000"), std::numeric_limits<int>::min());
    EXPECT_EQ(numbers::leadingInt(" -17 days"), -17);
}

TEST_P(Numbers, RealsAreWrittenWithAPoint)
{
    for (const FixedCase& c : kFixed)
        EXPECT_EQ(numbers::fixed(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
    EXPECT_EQ(numbers::money(12.5), "12.500");
    EXPECT_EQ(numbers::money(1e20), "100000000000000000000.000");
    // The largest double has 309 digits before the point, and the sign makes 310.
    EXPECT_EQ(numbers::fixed(-std::numeric_limits<double>::max(), 0).size(), 310u);
}

// The names are mapped because googletest takes only letters, digits and underscores in them, and
// de_DE.UTF-8 has a point and a dash.
INSTANTIATE_TEST_SUITE_P(Locales, Numbers, ::testing::Values("C", "de_DE.UTF-8"),
    [](const auto& info) { return std::string(info.param) == "C" ? std::string("C") : std::string("DecimalComma"); });

} // namespace
