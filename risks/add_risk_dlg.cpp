/*
 * Shows one risk in a form and, on "Add", takes the entries over once they pass the checks. OnOK
 * strips leading blanks, insists on a name, asks about an empty plan and then has riskFault look
 * at the whole record. m_risk is assigned only after the last check, so until then risk() still
 * returns the record the dialog was opened with. The plan has "\n" line ends in the edit and
 * "\r\n" in the record, converted on the way in and on the way out.
 */
#include "risks/add_risk_dlg.h"

#include "core/prompt.h"
#include "risks/risk_choices.h"
#include "shell/dialog_buttons.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dravik {

namespace {

// Selects the item that the stored text matches, or the fallback: with the risk types, "sch"
// selects "Schedule". The combo holds just the offered items, so "Add" stores the item shown, not
// the text that came in.
QComboBox* choice(QWidget* parent, const char* id, const QStringList& items, const QString& value, int fallback)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(id));
    combo->addItems(items);
    combo->setCurrentIndex(RiskChoices::match(items, value, fallback));
    return combo;
}

// Blanks at the end stay. A text of nothing but blanks becomes empty, which is how OnOK comes to
// treat it as not entered.
QString withoutLeadingBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i);
}

} // namespace

const QString CAddRiskDlg::kCaption = QStringLiteral("Add Risk");
const QString CAddRiskDlg::kBlankName = QStringLiteral("The risk name cannot be blank");
const QString CAddRiskDlg::kNoPlan
    = QStringLiteral("You have not entered a contingency plan.\nAre you sure you want to continue without one?");

CAddRiskDlg::CAddRiskDlg(const CRiskRecord& risk, QWidget* parent)
    : QDialog(parent)
    , m_risk(risk)
{
    setObjectName(QStringLiteral("331"));
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* id = new QLineEdit(QString::number(risk.id), this);
    id->setObjectName(QStringLiteral("1244"));
    id->setReadOnly(true);
    // Nobody types the id: Tab passes it by and the dialog opens in the name.
    id->setFocusPolicy(Qt::ClickFocus);
    m_name = new QLineEdit(risk.name, this);
    m_name->setObjectName(QStringLiteral("1245"));
    m_type = choice(this, "1246", RiskChoices::kTypes, risk.type, RiskChoices::kDefaultType);
    m_probability = choice(this, "1206", RiskChoices::kLevels, risk.probability, RiskChoices::kDefaultLevel);
    m_impact = choice(this, "1207", RiskChoices::kLevels, risk.impact, RiskChoices::kDefaultLevel);
    m_plan = new QPlainTextEdit(this);
    m_plan->setObjectName(QStringLiteral("1247"));
    m_plan->setPlainText(QString(risk.contingencyPlan).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    form->addRow(QStringLiteral("Risk ID"), id);
    form->addRow(QStringLiteral("Risk Name"), m_name);
    form->addRow(QStringLiteral("Risk Type"), m_type);
    form->addRow(QStringLiteral("Probability of occurrence"), m_probability);
    form->addRow(QStringLiteral("Impact of Risk"), m_impact);
    form->addRow(QStringLiteral("Contingency plan"), m_plan);
    layout->addLayout(form);
    layout->addWidget(new DialogButtons(this, { .accept = QStringLiteral("Add") }, [this] { OnOK(); }));
    m_name->setFocus();
}

void CAddRiskDlg::OnOK()
{
    const QString name = withoutLeadingBlanks(m_name->text());
    // Plans keep the "\r\n" line ends of the stored texts.
    const QString plan = withoutLeadingBlanks(m_plan->toPlainText()).replace(u'\n', QLatin1String("\r\n"));
    if (name.isEmpty()) {
        showMessage(kBlankName, PromptIcon::Information);
        m_name->setFocus();
        return;
    }
    // The question is put only for an empty plan, as && stops at the first false operand. Any
    // answer but Yes goes back to the plan with the dialog still open.
    if (plan.isEmpty()
        && prompt().message(QString(), kNoPlan, PromptButtons::YesNo, PromptIcon::Information) != PromptAnswer::Yes) {
        m_plan->setFocus();
        return;
    }
    // Starting from a copy of m_risk carries along the id and whatever else the form doesn't edit,
    // such as the risk's occurrence.
    CRiskRecord entered = m_risk;
    entered.name = name;
    entered.contingencyPlan = plan;
    entered.type = m_type->currentText();
    entered.probability = m_probability->currentText();
    entered.impact = m_impact->currentText();
    // The risk database can't carry its own separators: the user edits the text, which stays as typed.
    if (const auto fault = riskFault(entered)) {
        showMessage(fault->message(), PromptIcon::Information);
        // The comparison relies on the exact field name that riskFault gives. A fault in any other
        // field puts the focus in the name.
        if (fault->field == u"contingency plan")
            m_plan->setFocus();
        else
            m_name->setFocus();
        return;
    }
    m_risk = entered;
    accept();
}

} // namespace dravik
