/*
 * Keeps display-ready copies of the shared model's tasks as table rows, made in one go or in
 * steps, and orders those copies without touching the source. A fill fixes the shown column kinds
 * first; later steps append the next source tasks behind the rows already there. Changes of the
 * source are only passed on as a signal, and the rows stay as copied until the next fill. Sorting
 * completes the rows first, because afterwards a row's number no longer tells which source task it
 * came from.
 */
#include "tasklist/task_list_model.h"

#include "core/model/late_rule.h"
#include "core/model/task_model.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace dravik {

CTaskListModel::CTaskListModel(CTaskModel& source, QObject* parent)
    : QAbstractTableModel(parent)
    , m_source(source)
    , m_now([] { return QDateTime::currentDateTime(); })
{
    // Until the main frame's options arrive the list shows its default columns.
    m_options = { true, true, true, true, true, false, false, false, true, false, true, false, true, false };
    const auto changed = [this] { emit tasksChanged(); };
    connect(&source, &QAbstractItemModel::modelReset, this, changed);
    connect(&source, &QAbstractItemModel::rowsInserted, this, changed);
    connect(&source, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(&source, &QAbstractItemModel::dataChanged, this, changed);
}

void CTaskListModel::fill(int firstRows)
{
    beginResetModel();
    // The first two columns are shown whatever the options say. The kinds must be set before the
    // loop below, because rowOf looks at them.
    m_options[0] = m_options[1] = true;
    m_kinds = TaskListColumns::shownKinds(m_options);
    const int count = std::min(m_source.rowCount(), std::max(firstRows, 0));
    m_rows.clear();
    m_rows.reserve(std::size_t(m_source.rowCount()));
    for (int row = 0; row < count; ++row)
        m_rows.push_back(rowOf(row));
    endResetModel();
}

bool CTaskListModel::fillMore(int rows)
{
    const int count = m_source.rowCount();
    const int from = int(m_rows.size());
    // The sum is taken in 64 bits because sortByKind passes INT_MAX, which would overflow an int
    // once a row exists. With 5000 tasks and 300 rows made, a step of 4000 adds rows 300 to 4299
    // and returns true; the next adds 4300 to 4999 and returns false.
    const int to = int(std::min<qint64>(count, qint64(from) + std::max(rows, 0)));
    if (to > from) {
        beginInsertRows(QModelIndex(), from, to - 1);
        for (int row = from; row < to; ++row)
            m_rows.push_back(rowOf(row));
        endInsertRows();
    }
    return to < count;
}

bool CTaskListModel::filled() const
{
    return int(m_rows.size()) >= m_source.rowCount();
}

CTaskListItem CTaskListModel::rowOf(int sourceRow) const
{
    CTaskListItem item = CTaskListItem::fromTask(m_source.taskAt(sourceRow));
    // The text goes into the row itself, not just into the drawn cell, and only while the cost
    // column is shown.
    if (item.m_strCost.isEmpty() && m_kinds.contains(tlcol::Cost))
        item.m_strCost = QStringLiteral("0.000");
    return item;
}

int CTaskListModel::rowOfTaskId(const QString& taskId) const
{
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (m_rows[row].m_strTaskId == taskId)
            return int(row);
    return -1;
}

bool CTaskListModel::isLate(int row) const
{
    const CTaskListItem& it = item(row);
    // The clock is asked at each call, so a row can turn late without a refill.
    return isTaskLate(it.m_nStatusCode, it.m_tPlanEnd, m_now());
}

bool& CTaskListModel::sortDescending()
{
    static bool descending = false;
    return descending;
}

bool CTaskListModel::OnColumnClick(int column)
{
    const int kind = TaskListColumns::kindOfHeader(headerData(column, Qt::Horizontal).toString());
    if (kind == tlcol::Predecessors)
        return false;
    sortDescending() = !sortDescending();
    sortByKind(kind, sortDescending());
    return true;
}

void CTaskListModel::sortByKind(int kind, bool descending)
{
    // A list still being made is made whole first: the rows to come belong in the order too.
    fillMore(INT_MAX);
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    // The first row decides whether the kind sorts by number. The loop below dereferences a key
    // for each row, so numericKey must give one for all rows of such a kind.
    if (!m_rows.empty() && TaskListColumns::numericKey(m_rows.front(), kind)) {
        // Numbers read from texts are read once per row, not once per comparison.
        std::vector<long long> keys(m_rows.size());
        for (std::size_t row = 0; row < m_rows.size(); ++row)
            keys[row] = *TaskListColumns::numericKey(m_rows[row], kind);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            // Descending swaps the operands instead of reversing the result, so rows with equal
            // keys keep their order in both directions.
            return descending ? keys[std::size_t(b)] < keys[std::size_t(a)]
                              : keys[std::size_t(a)] < keys[std::size_t(b)];
        });
    } else {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return TaskListColumns::CompareRows(m_rows[std::size_t(a)], m_rows[std::size_t(b)], kind, descending) < 0;
        });
    }

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The inverse of order: an order of 2, 0, 1 gives a newRowOf of 1, 2, 0. It moves the
    // persistent indexes below, so that the selection and the current row follow their tasks.
    std::vector<int> newRowOf(m_rows.size());
    std::vector<CTaskListItem> sorted;
    sorted.reserve(m_rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        newRowOf[std::size_t(order[i])] = int(i);
        sorted.push_back(std::move(m_rows[std::size_t(order[i])]));
    }
    m_rows = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(index.isValid() ? this->index(newRowOf[std::size_t(index.row())], index.column()) : index);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int CTaskListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CTaskListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_kinds.size());
}

QVariant CTaskListModel::data(const QModelIndex& index, int role) const
{
    // Turns away invalid, foreign and out-of-range indexes before item is called, whose at would
    // throw.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const CTaskListItem& it = item(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return TaskListColumns::cellText(it, kindOfColumn(index.column()));
    case ImageIndexRole:
        return it.imageIndex();
    case SummaryRole:
        return it.m_bSummary == 1;
    case ClassRole:
        return QString(QLatin1Char(it.m_chClass));
    case LateRole:
        return isLate(index.row());
    case TaskIdRole:
        return it.m_strTaskId;
    default:
        return QVariant();
    }
}

QVariant CTaskListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_kinds.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return TaskListColumns::header(m_kinds[section]);
}

void CTaskListModel::sort(int column, Qt::SortOrder order)
{
    // An unknown column gives -1 and is ignored. The direction is the caller's, and sortDescending
    // stays as it was.
    const int kind = kindOfColumn(column);
    if (kind >= 0 && kind != tlcol::Predecessors)
        sortByKind(kind, order == Qt::DescendingOrder);
}

} // namespace dravik
