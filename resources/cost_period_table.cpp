/*
 * Holds the cost periods as rows of a table model, where each new period begins the day after the
 * one before it ends. fill() loads stored periods in date order, edits arrive through setData(),
 * and periods() turns the rows back into a list. The filled rows come first and empty ones follow;
 * the first empty row ends the data. The rules for which cells may change sit in mayChangeEnd()
 * and mayChangeRate(), which flags() and the setters share.
 */
#include "resources/cost_period_table.h"

#include "core/text/tagged_text.h"
#include "core/text/wire_time.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace dravik {

const QString CostPeriodTable::kFormatString
    = QStringLiteral("Start Date             | End Date               |  Cost               ");

CostPeriodTable::CostPeriodTable(QDate projectStart, QDate projectEnd, QObject* parent)
    : QAbstractTableModel(parent)
    , m_projectStart(projectStart)
    , m_projectEnd(projectEnd)
{
    m_rows.resize(kPeriodRows);
}

// The C locale keeps the day and month names in English whatever the user's settings. An invalid
// date gives an empty cell.
QString CostPeriodTable::dateText(const QDate& date)
{
    return date.isValid() ? QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy")) : QString();
}

QString CostPeriodTable::rateText(double rate)
{
    QString text = QString::number(std::abs(rate), 'f', 3);
    if (text.startsWith(u"0."))
        text.remove(0, 1);
    return text;
}

// Only ever adds rows and tells the views nothing, so a caller must announce the change, as fill()
// does with a reset and setEnd() with an insertion.
void CostPeriodTable::ensureRows(qsizetype count)
{
    if (m_rows.size() < count)
        m_rows.resize(count);
}

void CostPeriodTable::fill(const QList<RatePeriod>& periods)
{
    // In date order whatever order the table keeps, so that the last row, the only one whose end
    // may move, is the newest period.
    QList<RatePeriod> ordered = periods;
    std::stable_sort(
        ordered.begin(), ordered.end(), [](const RatePeriod& a, const RatePeriod& b) { return a.from < b.from; });
    beginResetModel();
    m_rows.clear();
    for (const RatePeriod& p : ordered)
        m_rows.append(Row{ WireTime::dayOf(p.from), WireTime::dayOf(p.to), rateText(p.rate) });
    // The extra row leaves at least one empty row after the newest period.
    ensureRows(std::max<qsizetype>(kPeriodRows, m_rows.size() + 1));
    endResetModel();
}

// Needs row 0 to exist, which the constructor and fill() see to. Rows after it are left as they
// are.
void CostPeriodTable::writeFirstPeriod(double rate)
{
    m_rows[0] = Row{ m_projectStart, m_projectEnd, QString::number(rate, 'f', 3) };
    emit dataChanged(index(0, 0), index(0, kColumnCount - 1));
}

void CostPeriodTable::Clear(double rate)
{
    beginResetModel();
    for (Row& row : m_rows)
        row = Row();
    endResetModel();
    writeFirstPeriod(rate);
}

// Only the last filled row qualifies. The end of an earlier row is tied to the start of the next,
// so moving it would leave a gap or an overlap.
bool CostPeriodTable::mayChangeEnd(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].isEmpty())
        return false;
    return row + 1 >= m_rows.size() || m_rows[row + 1].isEmpty();
}

bool CostPeriodTable::mayChangeRate(int row) const
{
    return row >= 0 && row < m_rows.size() && !m_rows[row].isEmpty();
}

void CostPeriodTable::growAt(int row)
{
    if (row != m_rows.size() - 1)
        return;
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size()));
    m_rows.append(Row());
    endInsertRows();
}

// With a project ending on the 30th, moving the end of a period to the 10th adds a row from the
// 11th to the 30th at the same rate. An end on or after the project's end adds nothing.
void CostPeriodTable::setEnd(int row, const QDate& end)
{
    if (!mayChangeEnd(row) || !end.isValid())
        return;
    m_rows[row].end = end;
    emit dataChanged(index(row, kEnd), index(row, kEnd));
    if (end >= m_projectEnd)
        return;
    // Closing a period early opens the next one, which runs to the project's end.
    const bool grow = row + 1 >= m_rows.size();
    // Growing happens only when this is the last row, so ensureRows() then adds exactly the one
    // row announced here.
    if (grow)
        beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size()));
    ensureRows(row + 2);
    if (grow)
        endInsertRows();
    m_rows[row + 1] = Row{ end.addDays(1), m_projectEnd, m_rows[row].rate };
    for (qsizetype i = row + 2; i < m_rows.size(); ++i)
        m_rows[i] = Row();
    emit dataChanged(index(row + 1, 0), index(int(m_rows.size()) - 1, kColumnCount - 1));
}

void CostPeriodTable::setRate(int row, const QString& rate)
{
    if (!mayChangeRate(row))
        return;
    m_rows[row].rate = rate;
    emit dataChanged(index(row, kCost), index(row, kCost));
}

// Each row is put in front of the earlier ones, so the newest period comes first in the result;
// fill() sorts them back. A row without a valid end is left out, and a blank rate takes the
// default, while a typed 0 is not blank.
QList<RatePeriod> CostPeriodTable::periods(double defaultRate) const
{
    QList<RatePeriod> periods;
    for (const Row& row : m_rows) {
        if (row.isEmpty())
            break;
        if (!row.end.isValid())
            continue;
        const double rate = row.rate.trimmed().isEmpty() ? defaultRate : TaggedText::toDouble(row.rate.trimmed());
        periods.prepend(RatePeriod{ row.start.startOfDay(), row.end.startOfDay(), rate });
    }
    return periods;
}

int CostPeriodTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CostPeriodTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CostPeriodTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row& row = m_rows[index.row()];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case kStart:
            return dateText(row.start);
        case kEnd:
            return dateText(row.end);
        case kCost:
            return row.rate;
        default:
            return QVariant();
        }
    }
    if (role == Qt::EditRole) {
        // The editor gets a real date rather than the display text, and starts on today when the
        // row has no end yet.
        if (index.column() == kEnd)
            return row.end.isValid() ? row.end : QDate::currentDate();
        if (index.column() == kCost)
            return row.rate;
        if (index.column() == kStart)
            return row.start;
    }
    return QVariant();
}

QVariant CostPeriodTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    const QStringList titles = kFormatString.split(u'|');
    return section >= 0 && section < titles.size() ? QVariant(titles[section].trimmed()) : QVariant();
}

Qt::ItemFlags CostPeriodTable::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The start column is never editable, since starts follow from the project's start or the
    // previous end. Closing a period early also moves the editable end to the new row.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if ((index.column() == kEnd && mayChangeEnd(index.row()))
        || (index.column() == kCost && mayChangeRate(index.row())))
        f |= Qt::ItemIsEditable;
    return f;
}

// The rules are checked again here, as a caller need not have asked flags() first. The setters
// emit dataChanged themselves.
bool CostPeriodTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    if (index.column() == kEnd && mayChangeEnd(index.row())) {
        setEnd(index.row(), value.toDate());
        return true;
    }
    if (index.column() == kCost && mayChangeRate(index.row())) {
        setRate(index.row(), value.toString());
        return true;
    }
    return false;
}

} // namespace dravik
