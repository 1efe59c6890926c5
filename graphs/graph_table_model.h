#pragma once

#include "graphs/graph_table.h"

#include <QAbstractTableModel>
#include <QTableView>

namespace dravik::graphs {

// The usage or cost table as a model: the table's row 0 is the horizontal header, its column 0 the
// vertical one, so both stay in place while the grid scrolls.
class CGraphTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CGraphTableModel(QObject* parent = nullptr);

    void setTable(GraphTable table);
    const GraphTable& table() const { return m_table; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    GraphTable m_table;
};

// The grid of a usage or cost table: its model, columns sized as the table says, the corner cell
// reading "Resource Name".
class CGraphTableView : public QTableView {
    Q_OBJECT
public:
    explicit CGraphTableView(QWidget* parent = nullptr);

    CGraphTableModel* tableModel() const { return m_model; }
    void setTable(GraphTable table);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CGraphTableModel* m_model = nullptr;
};

} // namespace dravik::graphs
