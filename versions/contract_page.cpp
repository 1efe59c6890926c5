/*
 * Fills the contract page from a CProjectInfo and hands two of its values back. The customer text
 * is held in m_customer and its box displays it; the update button passes both to addNote, and
 * store() takes the string, not the box. The other shown values are copied into their widgets once
 * and are not read back.
 */
#include "versions/contract_page.h"

#include "core/text/wire_time.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace dravik {

namespace {

// Read-only rather than disabled, so the text can still be selected and copied.
QLineEdit* shownValue(QWidget* parent, const char* id, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setReadOnly(true);
    return edit;
}

// A time that is not valid shows as today's date, so the date in the box is no proof that the
// project has one.
QDateEdit* picker(QWidget* parent, const char* id, const QDateTime& time)
{
    auto* picker = new QDateEdit(time.isValid() ? WireTime::dayOf(time) : QDate::currentDate(), parent);
    picker->setObjectName(QString::fromLatin1(id));
    picker->setCalendarPopup(true);
    // The project's dates follow its plan; they are shown here, never chosen.
    picker->setEnabled(false);
    return picker;
}

} // namespace

CContPage::CContPage(const CProjectInfo& info, bool mayEdit, QWidget* parent)
    : CProjectPage(parent)
    , m_customer(info.customer)
{
    setObjectName(QStringLiteral("423"));
    auto* form = new QFormLayout(this);
    m_contract = new QLineEdit(info.contract, this);
    m_contract->setObjectName(QStringLiteral("1196"));
    // The limit also applies to text already in the box: of 30 characters the first 25 stay, and
    // store() reads the box.
    m_contract->setMaxLength(25);
    m_contract->setReadOnly(!mayEdit);
    m_customerEdit = noteEdit("1197");
    showText(m_customerEdit, m_customer);
    // Fixed notation with two decimals, so 1234.5 shows as 1234.50.
    m_budget = shownValue(this, "1199", QString::number(info.budget, 'f', 2));
    m_personMonths = shownValue(this, "1198", QString::number(info.personMonths));
    // Worked out from the project's own times, not from the pickers, so their fallback to today
    // does not enter into it.
    m_duration = shownValue(this, "1200", QString::number(ProjectDetailsRules::contractDays(info.start, info.end)));
    m_start = picker(this, "1019", info.start);
    m_end = picker(this, "1025", info.end);
    m_update = new QPushButton(QStringLiteral("Update Contract Information"), this);
    m_update->setObjectName(QStringLiteral("1003"));
    m_update->setEnabled(mayEdit);

    form->addRow(QStringLiteral("Number:"), m_contract);
    form->addRow(QStringLiteral("Details :"), m_customerEdit);
    form->addRow(QString(), m_update);
    form->addRow(QStringLiteral("Initial budget estimate :"), m_budget);
    form->addRow(QStringLiteral("Initial person months :"), m_personMonths);
    form->addRow(QStringLiteral("Start :"), m_start);
    form->addRow(QStringLiteral("End :"), m_end);
    auto* duration = new QHBoxLayout;
    duration->addWidget(m_duration);
    duration->addWidget(new QLabel(QStringLiteral("Days"), this));
    form->addRow(QStringLiteral("Duration :"), duration);
    connect(m_update, &QPushButton::clicked, this, &CContPage::onUpdateContractInformation);
}

void CContPage::onUpdateContractInformation()
{
    addNote(ProjectDetailsRules::NoteField::CustomerDetails, m_customer, m_customerEdit);
}

// Without an added note m_customer is still the text the page was built with, so storing an
// untouched page passes the same details back.
void CContPage::store(CProjectInfo& info) const
{
    ProjectDetailsRules::store(ProjectDetailsRules::ContractValues{ m_contract->text(), m_customer }, info);
}

} // namespace dravik
