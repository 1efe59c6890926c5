#pragma once

#include <QDialog>

class QLineEdit;

namespace dravik {

class Session;

// "Tembrel - Change Password": the logged-in user's own password.
class CChangePasswordDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 202;
    static const QString kCaption;

    // Changes the password that session logs in with.
    explicit CChangePasswordDlg(Session& session, QWidget* parent = nullptr);

    QLineEdit* oldEdit() const { return m_edOld; }
    QLineEdit* newEdit() const { return m_edNew; }
    QLineEdit* confirmEdit() const { return m_edConfirm; }

    void OnOK();

private:
    Session& m_session;
    QLineEdit* m_edOld;
    QLineEdit* m_edNew;
    QLineEdit* m_edConfirm;
};

} // namespace dravik
