#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Numbers in texts and records, read and written in the "C" form whatever locale the process runs
// in: a decimal point is always a point, never a comma, and nothing is grouped. The module, the
// stand-in and the program all go through here, so a value survives every round trip between them.
namespace ombrix::numbers {

// The integer a text starts with, as the C library's strtol reads one: leading blanks (space, tab,
// line feed, vertical tab, form feed, carriage return) skipped, an optional sign, then decimal digits
// up to the first other character. 0 when there are no digits. A value beyond the range is clamped
// to its limit.
std::int64_t leadingInteger(std::string_view text);
// As leadingInteger, clamped to the range of int.
int leadingInt(std::string_view text);

// The real number a text starts with, as the C library's strtod reads one in the "C" locale: leading
// blanks, an optional sign, then the longest decimal number (digits, point, exponent), hexadecimal
// number, infinity or NaN that follows. "12,5" reads as 12. 0.0 when the text does not start with a
// number.
double leadingReal(std::string_view text);

// "%.<decimals>f": the value rounded to that many decimals (0 or more), with a point.
std::string fixed(double value, int decimals);
// "%.3f", the form of every amount of money.
std::string money(double value);

} // namespace ombrix::numbers
