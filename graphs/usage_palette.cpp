/*
 * Builds a table of 256 colours on the first call and hands them out by position, wrapping round
 * at both ends. makePalette fills it strictly in index order, so the length of each run decides
 * where the next one begins.
 */
#include "graphs/usage_palette.h"

#include <array>

namespace dravik::graphs {

namespace {

std::array<Rgb, 256> makePalette()
{
    std::array<Rgb, 256> p{};
    const Rgb first[10] = { { 0, 0, 128 }, { 128, 0, 128 }, { 0, 128, 128 }, { 192, 192, 192 }, { 0, 0, 0 },
        { 128, 0, 0 }, { 0, 128, 0 }, { 128, 128, 0 }, { 192, 220, 192 }, { 166, 202, 240 } };
    int i = 0;
    for (const Rgb& c : first)
        p[size_t(i++)] = c;
    for (int v = 238; v >= 17; v -= 17)
        p[size_t(i++)] = { v, v, v };
    // The web-safe cube, red changing slowest, without greys, near-primaries and the three mixes that
    // the fixed tail holds.
    const int levels[6] = { 255, 204, 153, 102, 51, 0 };
    for (int r : levels)
        for (int g : levels)
            for (int b : levels) {
                // The runs after the cube need 14 + 14 + 13 + 10 = 51 places, so the cube must end
                // at index 204 for the table to come out at exactly 256. The break leaves only the
                // innermost loop, but i no longer moves, so the outer loops add nothing more.
                if (i > 204)
                    break;
                const int zeros = (r == 0) + (g == 0) + (b == 0);
                if ((r == g && g == b) || zeros >= 2)
                    continue;
                if ((r == 255 && g == 255 && b == 0) || (r == 255 && g == 0 && b == 255)
                    || (r == 0 && g == 255 && b == 255))
                    continue;
                p[size_t(i++)] = { r, g, b };
            }
    for (int v = 238; v >= 17; v -= 17)
        p[size_t(i++)] = { v, 0, 0 };
    for (int v = 238; v >= 17; v -= 17)
        p[size_t(i++)] = { 0, v, 0 };
    for (int v = 238; v >= 34; v -= 17)
        p[size_t(i++)] = { 0, 0, v };
    const Rgb last[10] = { { 255, 251, 240 }, { 160, 160, 164 }, { 128, 128, 128 }, { 255, 0, 0 }, { 0, 255, 0 },
        { 255, 255, 0 }, { 0, 0, 255 }, { 255, 0, 255 }, { 0, 255, 255 }, { 255, 255, 255 } };
    for (const Rgb& c : last)
        p[size_t(i++)] = c;
    return p;
}

} // namespace

Rgb usagePalette(int index)
{
    static const std::array<Rgb, 256> palette = makePalette();
    // Adding 256 lifts a negative remainder into range: -1 gives 255, and 256 gives 0.
    return palette[size_t(((index % 256) + 256) % 256)];
}

} // namespace dravik::graphs
