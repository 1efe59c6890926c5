/*
 * Keeps a fixed set of colours with an age for each, so that a new colour can replace the one
 * chosen longest ago. Both ways of choosing end in choose(), which keeps the ages a permutation.
 */
#include "widgets/color_table.h"

namespace dravik {

namespace {

constexpr std::array<Rgb, ColorTable::kCells> kInitialCells = { { { 0, 0, 0 }, { 128, 0, 0 }, { 0, 128, 0 },
    { 128, 128, 0 }, { 0, 0, 128 }, { 128, 0, 128 }, { 0, 128, 128 }, { 192, 192, 192 }, { 192, 220, 192 },
    { 166, 202, 240 }, { 255, 251, 240 }, { 160, 160, 164 }, { 128, 128, 128 }, { 255, 0, 0 }, { 0, 255, 0 },
    { 255, 255, 0 }, { 0, 0, 255 }, { 255, 0, 255 }, { 0, 255, 255 }, { 255, 255, 255 } } };

// These must hold each of 1 to 20 once, since chooseOther() relies on finding a 20; at the start
// that is cell 10.
constexpr std::array<int, ColorTable::kCells> kInitialAges
    = { 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2 };

} // namespace

ColorTable::ColorTable()
{
    reset();
}

void ColorTable::reset()
{
    m_cells = kInitialCells;
    m_ages = kInitialAges;
}

void ColorTable::choose(int index)
{
    // Choosing the cell of age 3 turns ages 1 and 2 into 2 and 3 and leaves 4 to 20 alone, which
    // frees 1 for the chosen cell.
    const int chosenAge = m_ages.at(index);
    for (int& age : m_ages)
        if (age < chosenAge)
            ++age;
    m_ages[index] = 1;
}

int ColorTable::chooseOther(Rgb color)
{
    int index = -1;
    for (int i = 0; i < kCells && index < 0; ++i)
        if (m_cells[i] == color)
            index = i;
    if (index < 0) {
        for (int i = 0; i < kCells && index < 0; ++i)
            if (m_ages[i] == kCells)
                index = i;
        m_cells[index] = color;
    }
    choose(index);
    return index;
}

ColorTable& colorTable()
{
    static ColorTable table;
    return table;
}

} // namespace dravik
