#pragma once

#include "core/text/risk_text.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace dravik {

// "Add Risk" (dialog 331): one risk's name, type, probability, impact and contingency plan, for a
// new risk or an existing one. It only returns the values.
class CAddRiskDlg : public QDialog {
    Q_OBJECT
public:
    static const QString kCaption;
    static const QString kBlankName;
    static const QString kNoPlan;

    // The risk's id and texts; empty texts show the defaults.
    explicit CAddRiskDlg(const CRiskRecord& risk, QWidget* parent = nullptr);

    // "Add": a name is needed; an empty plan is asked about; a text the risk database can't carry is
    // refused with the dialog left open as typed.
    void OnOK();
    // The values after OK, with the given id.
    CRiskRecord risk() const { return m_risk; }

    QLineEdit* nameEdit() const { return m_name; }
    QPlainTextEdit* planEdit() const { return m_plan; }
    QComboBox* typeCombo() const { return m_type; }
    QComboBox* probabilityCombo() const { return m_probability; }
    QComboBox* impactCombo() const { return m_impact; }

private:
    CRiskRecord m_risk;
    QLineEdit* m_name;
    QComboBox* m_type;
    QComboBox* m_probability;
    QComboBox* m_impact;
    QPlainTextEdit* m_plan;
};

} // namespace dravik
