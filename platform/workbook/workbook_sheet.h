#pragma once

#include "platform/workbook/workbook_cell.h"

#include <QString>

#include <vector>

namespace dravik::workbook {

// One worksheet's cells, by row and column from 1 (row 1 is the first row, column 1 is A). Cells
// never written read as empty.
class Sheet {
public:
    const Cell& cell(int row, int column) const;
    void setCell(int row, int column, const Cell& cell);

    // The last row and column that hold a cell; 0 for an empty sheet.
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }

    // "A1", "AB12": the name a user reads on the sheet.
    static QString cellName(int row, int column);
    static QString columnName(int column);

private:
    struct Entry {
        int column = 0;
        Cell cell;
    };
    // Readers and importers go through a sheet row by row, column by column: each row's cells lie
    // together in column order, and the rows in row order, so that such a walk over a large sheet
    // reads memory in order instead of hopping across a table keyed by both. The rows a reader may
    // fill are bounded by its limits, so one slot per row up to the last costs little.
    std::vector<std::vector<Entry>> m_cells; // row - 1
    int m_rows = 0;
    int m_columns = 0;
};

} // namespace dravik::workbook
