/*
 * Defines the interface ids and converts GUIDs to and from their braced text form. Parsing accepts
 * either letter case while printing gives upper case, so text that is parsed and printed again
 * comes out in one spelling.
 */
#include "guid.h"

#include <cstdio>

namespace com {

// The identifiers COM gives its base interfaces, so traces read the same as elsewhere.
const IID IID_IUnknown{ 0x00000000, 0x0000, 0x0000, { 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46 } };
const IID IID_IDispatch{ 0x00020400, 0x0000, 0x0000, { 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46 } };
const IID IID_IClassFactory{ 0x00000001, 0x0000, 0x0000, { 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46 } };
// This layer's own: COM has no interface for it.
const IID IID_ICallCancel{ 0x5B2C7E41, 0x93D0, 0x4F6A, { 0xA1, 0x7E, 0x2D, 0x64, 0xC9, 0x08, 0x3B, 0x5F } };

std::string GUID::toString() const
{
    // 32 digits, 4 dashes and 2 braces make 38 characters, plus the terminating null.
    char buf[39];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1, data2, data3, data4[0],
        data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return buf;
}

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<GUID> GUID::fromString(std::string_view text)
{
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}: 38 characters, dashes at fixed places.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return std::nullopt;
    std::uint8_t bytes[16];
    std::size_t n = 0;
    // Index 37 is the closing brace. Between the dashes the digits fall into whole pairs, 16 in
    // all, so text[i + 1] stays inside the braces and bytes is filled exactly.
    for (std::size_t i = 1; i < 37;) {
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes[n++] = static_cast<std::uint8_t>(hi * 16 + lo);
        i += 2;
    }
    GUID g;
    // Bytes are joined highest first, whatever the host's byte order: "00020400" is read as 00,
    // 02, 04, 00 and gives 0x00020400.
    g.data1
        = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) | bytes[3];
    g.data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    g.data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    for (std::size_t i = 0; i < 8; ++i)
        g.data4[i] = bytes[8 + i];
    return g;
}

} // namespace com
