#pragma once

#include "resources/resource_book.h"

#include <QAbstractTableModel>

namespace dravik {

// The resource grid's rows as a table: columns Resource ID, Resource Name, Type, Availability, Cost
// and Mail Address, the row number ("%3d") as the row's header while the grid is numbered. It owns
// the window's book; every change of the book goes through it so that views and printers follow.
class ResourceGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The grid's column layout: the blanks around the titles set the widths.
    static const QString kFormatString;

    explicit ResourceGridModel(QObject* parent = nullptr);

    const ResourceBook& book() const { return m_book; }
    void setBook(ResourceBook book);
    // Changes the book in one step (rows may come and go).
    template <class Fn> auto change(Fn&& fn)
    {
        beginResetModel();
        struct End {
            ResourceGridModel* m;
            ~End() { m->endResetModel(); }
        } end{ this };
        return fn(m_book);
    }
    // The texts of one row, in place.
    void setRow(int row, const ResourceRow& texts);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ResourceBook m_book;
};

} // namespace dravik
