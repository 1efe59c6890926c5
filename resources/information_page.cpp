/*
 * Shows an InformationPageState in the controls and reads it back from them. A click on a kind
 * button or on the sharing box makes a round trip: state() reads the controls,
 * InformationPageRules changes the copy, and showState() displays the result. m_state keeps what
 * the controls cannot give back, such as the enabled flags and the lists. Keys typed into the ID
 * and cost boxes pass through eventFilter() first, and validate() checks the whole page before it
 * is left.
 */
#include "resources/information_page.h"

#include "core/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace dravik {

CInformationPage::CInformationPage(const InformationPageState& state, int role, QWidget* parent)
    : QWidget(parent)
    , m_role(role)
    , m_state(state)
    , m_id(new QLineEdit(this))
    , m_name(new QLineEdit(this))
    , m_human(new QRadioButton(QStringLiteral("Human Resource"), this))
    , m_material(new QRadioButton(QStringLiteral("Material Resource"), this))
    , m_type(new QComboBox(this))
    , m_availability(new QLineEdit(this))
    , m_unitsLabel(new QLabel(this))
    , m_sharable(new QCheckBox(QStringLiteral("Resource Is sharable"), this))
    , m_cost(new QLineEdit(this))
    , m_unit(new QComboBox(this))
    , m_email(new QLineEdit(this))
{
    setObjectName(QString::number(kDialogId));
    m_id->setObjectName(QStringLiteral("1145"));
    m_id->setMaxLength(14);
    m_name->setObjectName(QStringLiteral("1004"));
    m_name->setMaxLength(35);
    m_human->setObjectName(QStringLiteral("1179"));
    m_material->setObjectName(QStringLiteral("1180"));
    m_type->setObjectName(QStringLiteral("1185"));
    m_availability->setObjectName(QStringLiteral("1182"));
    // The upper bound is the largest int, so a number typed here fits the toInt() in state().
    m_availability->setValidator(new QIntValidator(0, 2147483647, m_availability));
    m_unitsLabel->setObjectName(QStringLiteral("1183"));
    m_sharable->setObjectName(QStringLiteral("1176"));
    m_cost->setObjectName(QStringLiteral("1040"));
    m_cost->setMaxLength(10);
    m_unit->setObjectName(QStringLiteral("1181"));
    m_email->setObjectName(QStringLiteral("1184"));
    m_email->setMaxLength(49);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("ID :"), m_id);
    form->addRow(QStringLiteral("Name :"), m_name);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(m_human);
    kinds->addWidget(m_material);
    form->addRow(kinds);
    form->addRow(QStringLiteral("Type name :"), m_type);
    auto* availability = new QHBoxLayout;
    availability->addWidget(m_availability);
    availability->addWidget(m_unitsLabel);
    form->addRow(QStringLiteral("Availability :"), availability);
    form->addRow(m_sharable);
    auto* cost = new QHBoxLayout;
    cost->addWidget(m_cost);
    cost->addWidget(m_unit);
    form->addRow(QStringLiteral("Cost :"), cost);
    form->addRow(QStringLiteral("e-mail :"), m_email);

    // Only these two boxes have rules for single characters; the other boxes get their keys
    // without passing the filter.
    m_id->installEventFilter(this);
    m_cost->installEventFilter(this);
    // clicked, not toggled: showState() sets these buttons itself, and a signal from that would
    // start the round trip again.
    connect(m_human, &QRadioButton::clicked, this, &CInformationPage::OnHumanResource);
    connect(m_material, &QRadioButton::clicked, this, &CInformationPage::OnMaterialResource);
    connect(m_sharable, &QCheckBox::clicked, this, &CInformationPage::OnSharable);
    showState(m_state);
}

void CInformationPage::showState(const InformationPageState& s)
{
    m_state = s;
    m_id->setText(s.id);
    m_name->setText(s.name);
    // Both buttons are set because the ticked one of an exclusive pair ignores setChecked(false);
    // it goes off when the other is ticked.
    m_human->setChecked(s.human);
    m_material->setChecked(!s.human);
    m_type->clear();
    m_type->addItems(s.types);
    // Must follow the refill, as clear() drops the selection. A type that is not in the list gives
    // index -1, which shows nothing and reads back as an empty type.
    m_type->setCurrentIndex(int(s.types.indexOf(s.type)));
    m_availability->setText(QString::number(s.availability));
    m_unitsLabel->setText(s.unitsLabel);
    m_sharable->setChecked(s.sharable);
    m_cost->setText(s.cost);
    m_unit->clear();
    m_unit->addItems(s.units);
    m_unit->setCurrentIndex(int(s.units.indexOf(s.unit)));
    m_email->setText(s.email);

    m_id->setEnabled(s.idEnabled);
    m_name->setEnabled(s.nameEnabled);
    m_human->setEnabled(s.kindEnabled);
    m_material->setEnabled(s.kindEnabled);
    m_type->setEnabled(s.typeEnabled);
    m_availability->setEnabled(s.availabilityEnabled);
    m_sharable->setEnabled(s.sharableEnabled);
    m_cost->setEnabled(s.costEnabled);
    m_unit->setEnabled(s.unitEnabled);
    m_email->setEnabled(s.emailEnabled);
}

InformationPageState CInformationPage::state() const
{
    // Starts from the last state shown, so that the lists, enabled flags and focus survive the
    // round trip; only the values with a control are overwritten.
    InformationPageState s = m_state;
    s.id = m_id->text();
    s.name = m_name->text();
    s.human = m_human->isChecked();
    s.type = m_type->currentIndex() >= 0 ? m_type->currentText() : m_type->currentText();
    // An empty box reads as 0.
    s.availability = m_availability->text().toInt();
    s.sharable = m_sharable->isChecked();
    s.cost = m_cost->text();
    s.unit = m_unit->currentIndex() >= 0 ? m_unit->currentText() : QStringLiteral("per hour");
    s.email = m_email->text();
    return s;
}

void CInformationPage::OnHumanResource()
{
    // The controls are read first so that the id, name, cost and mail address typed so far are not
    // lost; type, unit and availability are replaced by the defaults for people.
    InformationPageState s = state();
    InformationPageRules::applyPeople(s, m_role);
    showState(s);
}

void CInformationPage::OnMaterialResource()
{
    // The mail address stays in its box, which is only disabled, so it is still there after a
    // change back to a human resource.
    InformationPageState s = state();
    InformationPageRules::applyThings(s);
    showState(s);
}

void CInformationPage::OnSharable()
{
    // The box has already changed when clicked arrives, so isChecked() is the new value.
    InformationPageState s = state();
    InformationPageRules::applySharable(s, m_sharable->isChecked());
    showState(s);
}

void CInformationPage::focusField(InformationPageState::Field field)
{
    using F = InformationPageState;
    QWidget* target = nullptr;
    switch (field) {
    case F::kId:
        target = m_id;
        break;
    case F::kName:
        target = m_name;
        break;
    case F::kHuman:
        target = m_human;
        break;
    case F::kTypeList:
        target = m_type;
        break;
    case F::kAvailability:
        target = m_availability;
        break;
    case F::kCost:
        target = m_cost;
        break;
    case F::kEmail:
        target = m_email;
        break;
    default:
        break;
    }
    // A disabled box cannot take the focus; the focus then stays where it is, as it does for a
    // field without a case above.
    if (target && target->isEnabled())
        target->setFocus();
}

bool CInformationPage::validate(const QStringList& otherIds)
{
    // otherIds must leave out the id of the resource being edited, or an unchanged resource would
    // be refused as its own duplicate.
    const auto fault = InformationPageRules::check(state(), otherIds);
    if (!fault)
        return true;
    showMessage(fault->message, PromptIcon::Information);
    focusField(fault->focus);
    return false;
}

bool CInformationPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Backspace and Enter do give a text, but it is a control character, which the isPrint() test
    // lets through to the box.
    const QString text = key->text();
    // Editing keys carry no text and always pass.
    if (text.isEmpty() || !text.front().isPrint())
        return false;
    // Returning true swallows the key before the box sees it, so a refusal can be returned as it
    // is.
    if (watched == m_id)
        return InformationPageRules::idRefuses(text.front());
    // costAccepts() answers the opposite question and is therefore negated. It gets the text as it
    // stands before this key.
    if (watched == m_cost)
        return !InformationPageRules::costAccepts(text.front(), m_cost->text());
    return false;
}

} // namespace dravik
