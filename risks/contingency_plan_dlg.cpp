/*
 * Shows a risk's current plan read-only above an empty edit for a new note, and closes on "Update"
 * only if contingencyPlanFault finds nothing in the note. The note is not joined to the plan here;
 * newPlan() hands it out by itself.
 */
#include "risks/contingency_plan_dlg.h"

#include "core/prompt.h"
#include "core/text/risk_text.h"
#include "shell/dialog_buttons.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dravik {

const QString CContingencyPlanDlg::kCaption = QStringLiteral("Update Contingency Plan");

CContingencyPlanDlg::CContingencyPlanDlg(const QString& currentPlan, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("343"));
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Current Contingency plan"), this));
    auto* current = new QPlainTextEdit(this);
    current->setObjectName(QStringLiteral("1121"));
    current->setReadOnly(true);
    // replace() changes a string in place, so it works on a copy of the const plan.
    current->setPlainText(QString(currentPlan).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    layout->addWidget(current);
    layout->addWidget(new QLabel(QStringLiteral("New Contingency Plan"), this));
    m_new = new QPlainTextEdit(this);
    m_new->setObjectName(QStringLiteral("1144"));
    layout->addWidget(m_new);
    layout->addWidget(
        new DialogButtons(this, { .accept = QStringLiteral("Update"), .cancel = {} }, [this] { OnUpdate(); }));
    m_new->setFocus();
}

void CContingencyPlanDlg::OnUpdate()
{
    // The note joins the stored plan: what the risk database can't carry is refused here, as typed.
    if (const auto fault = contingencyPlanFault(newPlan())) {
        showMessage(fault->message(), PromptIcon::Information);
        m_new->setFocus();
        return;
    }
    accept();
}

QString CContingencyPlanDlg::newPlan() const
{
    // The edit separates lines with a lone "\n", so no "\r" is doubled: "a\nb" becomes "a\r\nb".
    // OnUpdate checks this converted text, the same one the caller gets.
    return m_new->toPlainText().replace(u'\n', QLatin1String("\r\n"));
}

} // namespace dravik
