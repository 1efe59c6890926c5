/*
 * Fills the new-project wizard's dialog hooks with lambdas that each run another family's dialog
 * modally and hand back plain records instead of the dialog.
 */
#include "app/wizard_dialogs.h"

#include "resources/new_manager_dlg.h"
#include "risks/add_risk_dlg.h"
#include "risks/import_risk_dlg.h"

namespace dravik {

wizard::WizardDialogs makeWizardDialogs(const Session& session)
{
    wizard::WizardDialogs dialogs;
    dialogs.newManager = [](QWidget* parent) -> std::optional<wizard::NewManager> {
        CNewManagerDlg dlg(parent);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return wizard::NewManager{ dlg.m_strId, dlg.m_strName, dlg.m_dCostPerDay, dlg.m_strEmail };
    };
    dialogs.addRisk = [](QWidget* parent, int id) -> std::optional<CRiskRecord> {
        CRiskRecord risk;
        // Set before the dialog is built from the record, so the dialog starts with the number the
        // caller chose.
        risk.id = id;
        CAddRiskDlg dlg(risk, parent);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.risk();
    };
    dialogs.importRisks = [&session](QWidget* parent) {
        CImportRiskDlg dlg(session, parent);
        // Cancelling gives an empty list, which the caller cannot tell from an accepted import
        // without risks.
        return dlg.exec() == QDialog::Accepted ? dlg.result() : QList<CRiskRecord>();
    };
    return dialogs;
}

} // namespace dravik
