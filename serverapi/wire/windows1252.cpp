/*
 * Converts text between UTF-8 and Windows-1252, one code point at a time. Towards Windows-1252,
 * each sequence is decoded, checked and then looked up as a single byte; towards UTF-8, each byte
 * becomes a code point written as one to three bytes. Both directions share one table for bytes
 * 0x80 to 0x9F, indexed one way and searched the other. No state is kept between calls and no
 * failure is reported: what can't be converted turns into '?'.
 */
#include "windows1252.h"

#include <array>
#include <cstdint>

namespace ombrix {
namespace {

// Code points of bytes 0x80..0x9F; the unassigned ones keep their C1 value.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

char32_t codePointOf(std::uint8_t byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

// The Windows-1252 byte of a code point, or '?' when it has none.
char byteOf(char32_t cp)
{
    // Code points U+0080 to U+009F are left out, because those byte values mean other characters
    // here; U+0080 itself ends as '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    // The index gives the byte: U+20AC at index 0 returns 0x80, U+2122 at index 25 returns 0x99.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Three bytes are enough, since no table entry reaches 0x10000: U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isContinuation(std::uint8_t b)
{
    return (b & 0xC0) == 0x80;
}

// Decodes one well-formed sequence at text[i]; returns its length, or 0 when the byte at i does not
// start one.
std::size_t decodeOne(std::string_view text, std::size_t i, char32_t& cp)
{
    const auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = at(i);
    std::size_t length;
    char32_t min;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // Written as a subtraction, which can't wrap as long as i is inside the text.
    if (text.size() - i < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if (!isContinuation(at(i + k)))
            return 0;
        cp = (cp << 6) | (at(i + k) & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, which is under 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::string utf8ToAnsi(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        const std::size_t length = decodeOne(utf8, i, cp);
        if (length == 0) {
            out += '?';
            ++i;
        } else {
            out += byteOf(cp);
            i += length;
        }
    }
    return out;
}

std::string ansiToUtf8(std::string_view ansi)
{
    std::string out;
    out.reserve(ansi.size());
    for (const char c : ansi)
        appendUtf8(out, codePointOf(static_cast<std::uint8_t>(c)));
    return out;
}

} // namespace ombrix
