#include "platform/workbook/workbook_sheet.h"

namespace dravik::workbook {

const Cell& Sheet::cell(int row, int column) const
{
    static const Cell kEmpty;
    const auto it = m_cells.constFind(key(row, column));
    return it == m_cells.cend() ? kEmpty : *it;
}

void Sheet::setCell(int row, int column, const Cell& cell)
{
    if (row < 1 || column < 1)
        return;
    if (cell.isEmpty()) {
        m_cells.remove(key(row, column));
        return;
    }
    m_cells.insert(key(row, column), cell);
    m_rows = qMax(m_rows, row);
    m_columns = qMax(m_columns, column);
}

QString Sheet::columnName(int column)
{
    QString name;
    for (int n = column; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QString Sheet::cellName(int row, int column)
{
    return columnName(column) + QString::number(row);
}

} // namespace dravik::workbook
