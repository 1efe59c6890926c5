#pragma once

#include "platform/workbook/workbook_cell.h"

#include <QHash>
#include <QString>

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
    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }

    QHash<quint64, Cell> m_cells;
    int m_rows = 0;
    int m_columns = 0;
};

} // namespace dravik::workbook
