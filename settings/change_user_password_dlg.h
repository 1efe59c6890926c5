#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace dravik {

// "Change User Password": an administrator sets the password of a member of the project.
class CChangeUserPasswordDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 292;

    explicit CChangeUserPasswordDlg(QWidget* parent = nullptr);

    // Fills the user list from the project's resources; false (after telling why) when the project
    // has no resources, and then the dialog is not shown.
    bool OnInitDialog();
    int run();

    QComboBox* userCombo() const { return m_cbUser; }
    QLineEdit* newEdit() const { return m_edNew; }
    QLineEdit* confirmEdit() const { return m_edConfirm; }

    void onChange();

private:
    QComboBox* m_cbUser;
    QLineEdit* m_edNew;
    QLineEdit* m_edConfirm;
};

} // namespace dravik
