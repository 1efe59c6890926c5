#pragma once

#include "core/text/resource_text.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>

namespace dravik {

// The Cost page's grid of dated rates: one period a row, start date, end date and rate. A series
// starts as one period over the project's span; only the last period's end can be moved, and
// moving it before the project's end opens the next period up to the project's end. Dates are kept
// as dates; the texts are only how the grid shows them.
class CostPeriodTable : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        kStart = 0,
        kEnd,
        kCost,
        kColumnCount
    };
    struct Row {
        QDate start;
        QDate end;
        QString rate;
        bool isEmpty() const { return !start.isValid(); }
    };

    static constexpr int kPeriodRows = 19;
    static const QString kFormatString;

    CostPeriodTable(QDate projectStart, QDate projectEnd, QObject* parent = nullptr);

    // "%a, %d %b %Y", as in Mon, 05 Jan 2004, in English whatever the locale.
    static QString dateText(const QDate& date);
    // Three decimals without the integer part when it is 0: 12.5 gives "12.500", 0.5 ".500".
    static QString rateText(double rate);

    // The periods of the resource's table, oldest first whatever their order in the table; at least
    // kPeriodRows rows and one empty row below the last period.
    void fill(const QList<RatePeriod>& periods);
    // Row 0 as the first period: the project's span at the rate ("%.3f").
    void writeFirstPeriod(double rate);
    // Every row emptied, then the first period.
    void Clear(double rate);

    const QList<Row>& rows() const { return m_rows; }
    // Whether the end of this row may be changed: the row holds a period and no later one exists.
    bool mayChangeEnd(int row) const;
    bool mayChangeRate(int row) const;
    // A click on the end of the last row gives the grid one more row first.
    void growAt(int row);
    // The last period's new end; before the project's end, the next period follows it.
    void setEnd(int row, const QDate& end);
    void setRate(int row, const QString& rate);

    // The periods of the rows, in the reverse order of the rows as the stored table keeps them;
    // an empty rate takes defaultRate, a row with a missing date is left out.
    QList<RatePeriod> periods(double defaultRate) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Column kEnd takes a QDate, column kCost a text.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void ensureRows(qsizetype count);

    QDate m_projectStart;
    QDate m_projectEnd;
    QList<Row> m_rows;
};

} // namespace dravik
