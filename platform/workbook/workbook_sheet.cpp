/*
 * Keeps each row as a list of entries sorted by column, which the binary search behind both
 * reading and writing depends on. Storing an empty cell removes its entry, so a gap and a cleared
 * cell read the same.
 */
#include "platform/workbook/workbook_sheet.h"

#include <algorithm>

namespace dravik::workbook {

namespace {

// Gives the first entry at or after column, or the end, so callers must still compare the column.
// With entries in columns 1, 3 and 7, asking for 4 gives the entry of 7, which is also where 4
// would be inserted.
template <class Entries> auto findColumn(Entries& entries, int column)
{
    return std::lower_bound(
        entries.begin(), entries.end(), column, [](const auto& entry, int c) { return entry.column < c; });
}

} // namespace

// The reference may point into a row's storage, so a later setCell can invalidate it.
const Cell& Sheet::cell(int row, int column) const
{
    static const Cell kEmpty;
    if (row < 1 || size_t(row) > m_cells.size())
        return kEmpty;
    const std::vector<Entry>& entries = m_cells[size_t(row) - 1];
    const auto it = findColumn(entries, column);
    return it == entries.end() || it->column != column ? kEmpty : it->cell;
}

void Sheet::setCell(int row, int column, const Cell& cell)
{
    if (row < 1 || column < 1)
        return;
    if (cell.isEmpty()) {
        if (size_t(row) > m_cells.size())
            return;
        std::vector<Entry>& entries = m_cells[size_t(row) - 1];
        const auto it = findColumn(entries, column);
        if (it != entries.end() && it->column == column)
            entries.erase(it);
        return;
    }
    if (size_t(row) > m_cells.size())
        m_cells.resize(size_t(row));
    std::vector<Entry>& entries = m_cells[size_t(row) - 1];
    if (entries.empty() || entries.back().column < column) {
        entries.push_back({ column, cell }); // the usual order: left to right
    } else {
        const auto it = findColumn(entries, column);
        if (it != entries.end() && it->column == column)
            it->cell = cell;
        else
            entries.insert(it, { column, cell });
    }
    m_rows = qMax(m_rows, row);
    m_columns = qMax(m_columns, column);
}

QString Sheet::columnName(int column)
{
    QString name;
    // There is no zero digit, hence the n - 1: 28 gives B and leaves 1, which gives A, so "AB"; 26
    // gives Z and leaves 0.
    for (int n = column; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QString Sheet::cellName(int row, int column)
{
    return columnName(column) + QString::number(row);
}

} // namespace dravik::workbook
