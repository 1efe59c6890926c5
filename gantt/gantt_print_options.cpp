/*
 * Builds a print dialog page with a date range group and a column group, and keeps the caller's
 * choice in step with it. The constructor first settles the choice, then copies it into the
 * widgets and connects the signals last, so filling the widgets runs no handler. After that each
 * toggle or date change goes straight into the choice.
 */
#include "gantt/gantt_print_options.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace dravik {

CGanttPrintOptions::CGanttPrintOptions(gantt::GanttPrintChoice& choice, QWidget* parent)
    : QWidget(parent)
    , m_choice(choice)
{
    setWindowTitle(QStringLiteral("Gantt Chart"));
    auto* range = new QGroupBox(QStringLiteral("Print Date Range"), this);
    m_whole = new QCheckBox(QStringLiteral("Print from Start to End of project/selected tasks"), range);
    m_from = new QDateEdit(range);
    m_to = new QDateEdit(range);
    for (QDateEdit* picker : { m_from, m_to }) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    }
    auto* rangeLayout = new QFormLayout(range);
    rangeLayout->addRow(m_whole);
    rangeLayout->addRow(QStringLiteral("From :"), m_from);
    rangeLayout->addRow(QStringLiteral("To :"), m_to);

    auto* items = new QGroupBox(QStringLiteral("Print items"), this);
    auto* itemsLayout = new QVBoxLayout(items);
    const char* const titles[] = { "Task ID", "Task Name", "Task Status", "Task Owner" };
    for (int column = 0; column < gantt::kPrintColumnCount; ++column) {
        auto* box = new QCheckBox(QString::fromLatin1(titles[column]), items);
        // The titles, kColumnIds and m_columns are all indexed by the PrintColumn order, so a new
        // or moved column must change in each of them.
        box->setObjectName(QString::number(kColumnIds[size_t(column)]));
        itemsLayout->addWidget(box);
        m_columns[size_t(column)] = box;
    }
    m_whole->setObjectName(QString::number(kWholeRangeId));
    m_from->setObjectName(QString::number(kFromId));
    m_to->setObjectName(QString::number(kToId));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(range);
    layout->addWidget(items);
    layout->addStretch();

    // The page always opens on the whole span with every column.
    const QDate today = QDate::currentDate();
    // QDateEdit ignores an invalid date, so without this fallback the picker would show one day
    // while the choice held none.
    if (!m_choice.from.isValid())
        m_choice.from = today;
    if (!m_choice.to.isValid())
        m_choice.to = today;
    m_choice.wholeProject = true;
    m_choice.columns = { true, true, true, true };
    m_from->setDate(m_choice.from);
    m_to->setDate(m_choice.to);
    m_whole->setChecked(true);
    // Called directly because toggled is not connected yet; it greys out both pickers.
    OnWholeRange(true);
    for (QCheckBox* box : m_columns)
        box->setChecked(true);

    connect(m_whole, &QCheckBox::toggled, this, &CGanttPrintOptions::OnWholeRange);
    connect(m_from, &QDateEdit::dateChanged, this, &CGanttPrintOptions::OnFromDateChange);
    connect(m_to, &QDateEdit::dateChanged, this, &CGanttPrintOptions::OnToDateChange);
    for (int column = 0; column < gantt::kPrintColumnCount; ++column)
        connect(m_columns[size_t(column)], &QCheckBox::toggled, this,
            [this, column](bool on) { m_choice.columns[size_t(column)] = on; });
}

void CGanttPrintOptions::OnWholeRange(bool whole)
{
    m_choice.wholeProject = whole;
    m_from->setEnabled(!whole);
    m_to->setEnabled(!whole);
}

void CGanttPrintOptions::OnFromDateChange()
{
    m_choice.from = m_from->date();
    // With 10 to 20 May picked, moving From to 25 May sets To to 25 May. That runs OnToDateChange,
    // which stores the new To, finds From no later and so ends the exchange.
    if (m_to->date() < m_choice.from)
        m_to->setDate(m_choice.from);
}

void CGanttPrintOptions::OnToDateChange()
{
    m_choice.to = m_to->date();
    if (m_from->date() > m_choice.to)
        m_from->setDate(m_choice.to);
}

} // namespace dravik
