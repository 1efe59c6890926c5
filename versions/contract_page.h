#pragma once

#include "versions/project_page.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace dravik {

// "Contract" (dialog 423): the contract number, and the customer details, which grow by notes; the
// budget, person months and the project's dates and duration are shown only.
class CContPage : public CProjectPage {
    Q_OBJECT
public:
    CContPage(const CProjectInfo& info, bool mayEdit, QWidget* parent = nullptr);

    void store(CProjectInfo& info) const override;

    void onUpdateContractInformation();

    QLineEdit* contractEdit() const { return m_contract; }
    QPlainTextEdit* customerEdit() const { return m_customerEdit; }
    QLineEdit* budgetEdit() const { return m_budget; }
    QLineEdit* personMonthsEdit() const { return m_personMonths; }
    QLineEdit* durationEdit() const { return m_duration; }
    QDateEdit* startPicker() const { return m_start; }
    QDateEdit* endPicker() const { return m_end; }
    QPushButton* updateContract() const { return m_update; }

private:
    QString m_customer;
    QLineEdit* m_contract;
    QPlainTextEdit* m_customerEdit;
    QLineEdit* m_budget;
    QLineEdit* m_personMonths;
    QLineEdit* m_duration;
    QDateEdit* m_start;
    QDateEdit* m_end;
    QPushButton* m_update;
};

} // namespace dravik
