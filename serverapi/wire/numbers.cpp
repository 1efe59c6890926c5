#include "numbers.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <limits>

namespace ombrix::numbers {

namespace {

bool isCBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The "C" locale as an object of its own, so a conversion can use it without touching the process's
// locale, which other threads may read at the same time. glibc hands back its built-in C locale
// here without allocating, so this does not fail.
locale_t cLocale()
{
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

std::int64_t leadingInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isCBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulated as a negative number, whose range reaches one further than the positive one.
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    bool clamped = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (clamped)
            continue;
        if (value < (kLowest + digit) / 10)
            clamped = true;
        else
            value = value * 10 - digit;
    }
    if (clamped)
        return negative ? kLowest : std::numeric_limits<std::int64_t>::max();
    if (negative)
        return value;
    return value == kLowest ? std::numeric_limits<std::int64_t>::max() : -value;
}

int leadingInt(std::string_view text)
{
    return static_cast<int>(std::clamp<std::int64_t>(leadingInteger(text), INT_MIN, INT_MAX));
}

double leadingReal(std::string_view text)
{
    // strtod_l wants a terminated text; an embedded NUL ends the number just as it would there.
    const std::string terminated(text);
    return ::strtod_l(terminated.c_str(), nullptr, cLocale());
}

std::string fixed(double value, int decimals)
{
    decimals = std::max(decimals, 0);
    // Room for the largest double written out in full: 309 digits, sign, point and the decimals.
    std::string text(static_cast<std::size_t>(312 + decimals), '\0');
    const auto written
        = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    text.resize(static_cast<std::size_t>(written.ptr - text.data()));
    return text;
}

std::string money(double value)
{
    return fixed(value, 3);
}

} // namespace ombrix::numbers
