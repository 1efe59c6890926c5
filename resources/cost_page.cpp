/*
 * Lets the user choose between one rate for the whole project and dated periods edited in a grid.
 * The check box decides which holds: it greys the grid and the Clear button, and it makes
 * periods() return an empty list. The rows themselves live in the CostPeriodTable model, which
 * gets the current rate from this page whenever it needs one.
 */
#include "resources/cost_page.h"

#include "resources/cost_period_table.h"
#include "widgets/grid_date_delegate.h"
#include "widgets/grid_editor_delegates.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dravik {

CCostPage::CCostPage(const QList<RatePeriod>& periods, bool costRemainsSame, QDate projectStart, QDate projectEnd,
    std::function<double()> rate, QWidget* parent)
    : QWidget(parent)
    , m_rate(std::move(rate))
    , m_table(new CostPeriodTable(projectStart, projectEnd, this))
    , m_same(new QCheckBox(QStringLiteral("Cost remains same from start to end"), this))
    , m_grid(new QTableView(this))
    , m_clear(new QPushButton(QStringLiteral("Clear"), this))
{
    setObjectName(QString::number(kDialogId));
    m_same->setObjectName(QStringLiteral("1176"));
    m_grid->setObjectName(QStringLiteral("1001"));
    m_clear->setObjectName(QStringLiteral("1003"));
    m_table->fill(periods);
    m_grid->setModel(m_table);
    m_grid->setItemDelegateForColumn(CostPeriodTable::kEnd, new CGridDateDelegate(m_grid));
    m_grid->setItemDelegateForColumn(CostPeriodTable::kCost, new CGridTextDelegate(m_grid));
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // CurrentChanged opens the editor as soon as a cell that may be edited becomes current,
    // without a second click.
    m_grid->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
        | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_same->setChecked(costRemainsSame);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_same);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_clear, 0, Qt::AlignLeft);

    connect(m_same, &QCheckBox::clicked, this, &CCostPage::OnCostRemainsSame);
    connect(m_clear, &QPushButton::clicked, this, &CCostPage::OnClear);
    // A click on the end of the grid's last row gives it one more row first.
    connect(m_grid, &QTableView::pressed, this, [this](const QModelIndex& index) {
        if (index.column() == CostPeriodTable::kEnd)
            m_table->growAt(index.row());
    });
    // Setting the check box in code emits no clicked signal, so the first state has to be applied
    // here.
    grey();
}

void CCostPage::grey()
{
    const bool same = m_same->isChecked();
    m_grid->setEnabled(!same);
    m_clear->setEnabled(!same);
}

// Unticking the box over an empty table writes a first period for the whole project: a rate of 50
// gives 50.000. Periods already there are kept. With no rate function set, the rate is 0.
void CCostPage::OnCostRemainsSame()
{
    grey();
    if (!m_same->isChecked() && m_table->rows().first().isEmpty())
        m_table->writeFirstPeriod(m_rate ? m_rate() : 0.0);
}

void CCostPage::OnClear()
{
    // The button is grey in this state, but the method is public and can be called directly.
    if (m_same->isChecked())
        return;
    m_table->Clear(m_rate ? m_rate() : 0.0);
}

bool CCostPage::costRemainsSame() const
{
    return m_same->isChecked();
}

QList<RatePeriod> CCostPage::periods() const
{
    return m_same->isChecked() ? QList<RatePeriod>() : m_table->periods(m_rate ? m_rate() : 0.0);
}

} // namespace dravik
