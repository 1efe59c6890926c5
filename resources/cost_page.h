#pragma once

#include "core/text/resource_text.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QPushButton;
class QTableView;

namespace dravik {

class CostPeriodTable;

// The resource sheet's "Cost" page: one rate for the whole project, or dated periods in a grid.
// The rate of new periods is the Information page's cost, asked for when it is needed.
class CCostPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogId = 427;

    CCostPage(const QList<RatePeriod>& periods, bool costRemainsSame, QDate projectStart, QDate projectEnd,
        std::function<double()> rate, QWidget* parent = nullptr);

    bool costRemainsSame() const;
    // The periods as the stored table keeps them (the reverse order of the rows).
    QList<RatePeriod> periods() const;

    QCheckBox* sameBox() const { return m_same; }
    QTableView* grid() const { return m_grid; }
    QPushButton* clearButton() const { return m_clear; }
    CostPeriodTable* table() const { return m_table; }

    void OnCostRemainsSame();
    void OnClear();

private:
    void grey();

    std::function<double()> m_rate;
    CostPeriodTable* m_table;
    QCheckBox* m_same;
    QTableView* m_grid;
    QPushButton* m_clear;
};

} // namespace dravik
