/*
 * Serves the resource book to the grid as a flat table and tells the views about its changes.
 * setBook() replaces the book under a full reset, while setRow() announces just one row, so
 * selection and current cell survive it. The column titles come from the same format text that the
 * grid takes its widths from.
 */
#include "resources/resource_grid_model.h"

#include <QStringList>

namespace dravik {

const QString ResourceGridModel::kFormatString
    = QStringLiteral("      |   Resource ID       |   Resource Name              |        Type          |    "
                     "Availability           |    Cost            |   Mail Address                         ");

ResourceGridModel::ResourceGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void ResourceGridModel::setBook(ResourceBook book)
{
    beginResetModel();
    m_book = std::move(book);
    endResetModel();
}

void ResourceGridModel::setRow(int row, const ResourceRow& texts)
{
    if (row < 0 || row >= m_book.rows.size())
        return;
    m_book.rows[row] = texts;
    emit dataChanged(index(row, 0), index(row, ResourceRow::kColumnCount - 1));
}

int ResourceGridModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children, so a valid parent gets 0 here and in columnCount().
    return parent.isValid() ? 0 : int(m_book.rows.size());
}

int ResourceGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ResourceRow::kColumnCount;
}

QVariant ResourceGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_book.rows.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_book.rows[index.row()].text(index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return QVariant();
}

QVariant ResourceGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        const QStringList titles = kFormatString.split(u'|');
        // The text before the first bar belongs to the row header, hence the shift by one: section
        // 0 shows part 1, "Resource ID", with its blanks trimmed.
        return section >= 0 && section + 1 < titles.size() ? QVariant(titles[section + 1].trimmed()) : QVariant();
    }
    if (section < 0 || section >= m_book.rows.size())
        return QVariant();
    // The number is padded to three places, so section 4 reads "  5".
    return m_book.numbered ? QVariant(QStringLiteral("%1").arg(section + 1, 3)) : QVariant(QString());
}

} // namespace dravik
