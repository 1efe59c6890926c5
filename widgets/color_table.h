#pragma once

#include <QtGlobal>

#include <array>

namespace dravik {

// A colour of the shared colour table: red, green, blue.
struct Rgb {
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The twenty colours every colour button offers, with the age of each (1 chosen last, 20 the
// oldest; always a permutation of 1..20). A colour chosen from outside the table takes the oldest
// cell, so the table keeps the colours in use.
class ColorTable {
public:
    static constexpr int kCells = 20;

    ColorTable();
    void reset();

    Rgb cell(int index) const { return m_cells.at(index); }
    int age(int index) const { return m_ages.at(index); }

    // A cell was chosen: every entry younger than it ages by one, and it becomes the youngest.
    void choose(int index);
    // A colour was chosen from the system's colour dialog: the first cell of exactly that colour,
    // or else the oldest cell, which takes the colour. Returns that cell's index, now the youngest.
    int chooseOther(Rgb color);

private:
    std::array<Rgb, kCells> m_cells;
    std::array<int, kCells> m_ages;
};

// The program-wide table; it lives for the run of the program and nothing stores it.
ColorTable& colorTable();

} // namespace dravik
