/*
 * Shows a GraphTable in a QTableView. The model holds the table and shifts every index by one,
 * because the table's first row and column are served as headers. The view owns the model,
 * replaces the table through it, and paints the corner cell itself through an event filter, since
 * a table model has no cell there.
 */
#include "graphs/graph_table_model.h"

#include "graphs/graph_painter.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>

namespace dravik::graphs {

namespace {

// Twips at 96 dots per inch.
int pixels(int twips)
{
    // An inch is 1440 twips, so 1440 / 96 = 15 twips make a pixel: 1290 gives 86, and 1900 gives
    // 126, rounded down.
    return twips / 15;
}

QFont boldFont(bool bold)
{
    QFont font;
    font.setBold(bold);
    return font;
}

} // namespace

// Starts with an empty usage table, so the model can answer before setTable is called; it then has
// one row and one column, both totals.
CGraphTableModel::CGraphTableModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_table(GraphTable::build(GraphTable::Usage, {}, Scale::Daily))
{
}

void CGraphTableModel::setTable(GraphTable table)
{
    // Row and column counts may both change, so the views are told to drop all they know; the swap
    // must stay between the two reset calls.
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

int CGraphTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table. The header row is left
    // out of the count.
    return parent.isValid() ? 0 : m_table.rowCount() - 1;
}

int CGraphTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.columnCount() - 1;
}

QVariant CGraphTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // Model cell (0, 0) is table cell (1, 1).
    const int r = index.row() + 1, c = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return m_table.text(r, c);
    case Qt::FontRole:
        return m_table.bold(r, c) ? QVariant(boldFont(true)) : QVariant();
    case Qt::BackgroundRole:
        if (const auto rgb = m_table.background(r, c))
            return toColor(*rgb);
        return {};
    case Qt::TextAlignmentRole:
        switch (m_table.alignment(r, c)) {
        case GraphTable::CentreTop:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignHCenter | Qt::AlignTop));
        case GraphTable::LeftBottom:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignBottom));
        case GraphTable::Default:
            break;
        }
        return {};
    default:
        return {};
    }
}

QVariant CGraphTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const bool horizontal = orientation == Qt::Horizontal;
    // Horizontal section 2 reads table cell (0, 3), vertical section 2 reads cell (3, 0).
    const int r = horizontal ? 0 : section + 1, c = horizontal ? section + 1 : 0;
    if (r >= m_table.rowCount() || c >= m_table.columnCount() || section < 0)
        return {};
    if (role == Qt::DisplayRole)
        return m_table.text(r, c);
    if (role == Qt::FontRole)
        return boldFont(m_table.bold(r, c));
    return {};
}

CGraphTableView::CGraphTableView(QWidget* parent)
    : QTableView(parent)
    , m_model(new CGraphTableModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid's width, or what a bold date such as "Sep 30, 2026" needs in the header's font.
    const QFontMetrics bold(boldFont(true));
    horizontalHeader()->setDefaultSectionSize(
        std::max(pixels(1290), bold.horizontalAdvance(QStringLiteral("Sep 30, 2026")) + 12));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setFixedWidth(pixels(1900));
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setCornerButtonEnabled(false);
    // QTableView gives no access to its corner button, so it is looked up by type among the
    // children.
    if (auto* corner = findChild<QAbstractButton*>())
        corner->installEventFilter(this);
}

void CGraphTableView::setTable(GraphTable table)
{
    m_model->setTable(std::move(table));
}

bool CGraphTableView::eventFilter(QObject* watched, QEvent* event)
{
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    if (corner && event->type() == QEvent::Paint) {
        QPainter painter(corner);
        QStyleOptionHeader option;
        option.initFrom(corner);
        // The button was disabled above; without the enabled state and the active palette its text
        // would be drawn greyed.
        option.state |= QStyle::State_Enabled;
        option.palette.setCurrentColorGroup(QPalette::Active);
        option.rect = corner->rect();
        option.text = m_model->table().text(0, 0);
        option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        painter.setFont(boldFont(true));
        corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
        // Stops the event here, or the button would paint itself over the text.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

} // namespace dravik::graphs
