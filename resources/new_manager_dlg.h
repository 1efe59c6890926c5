#pragma once

#include <QDialog>

class QLineEdit;

namespace dravik {

// "New Manager": the identity and daily cost of a project manager, for the new-project wizard.
class CNewManagerDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 330;

    explicit CNewManagerDlg(QWidget* parent = nullptr);

    // After OK: the id without leading blanks.
    QString m_strEmail;
    double m_dCostPerDay = 0.0;
    QString m_strId;
    QString m_strName;

    void accept() override;

    QLineEdit* idEdit() const { return m_id; }
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* costEdit() const { return m_cost; }
    QLineEdit* emailEdit() const { return m_email; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_id;
    QLineEdit* m_name;
    QLineEdit* m_cost;
    QLineEdit* m_email;
};

} // namespace dravik
