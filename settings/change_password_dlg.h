#pragma once

#include <QDialog>

class QLineEdit;

namespace dravik {

// "Tembrel - Change Password": the logged-in user's own password.
class CChangePasswordDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 202;
    static const QString kCaption;

    explicit CChangePasswordDlg(QWidget* parent = nullptr);

    QLineEdit* oldEdit() const { return m_edOld; }
    QLineEdit* newEdit() const { return m_edNew; }
    QLineEdit* confirmEdit() const { return m_edConfirm; }

    void OnOK();

private:
    QLineEdit* m_edOld;
    QLineEdit* m_edNew;
    QLineEdit* m_edConfirm;
};

} // namespace dravik
