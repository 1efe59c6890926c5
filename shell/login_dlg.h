#pragma once

#include <QDialog>
#include <QString>

#include "shell/login_process.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dravik {

class CHandBitmapButton;
class CLinkLabelStatic;

// "Tembrel - Login": lists the server's plans, lets the user choose one and logs in with the
// built-in administrator account. Under automatic login it confirms itself without showing.
class CLoginDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 130;
    static const QString kCaption; // "Tembrel - Login"
    static const QString kNoProjects; // "No Projects found..."

    CLoginDlg(const QString& dvkFolder, LoginProcess::Hooks hooks, QWidget* parent = nullptr);

    // Runs the dialog: Accepted after a successful login, Rejected when cancelled.
    int run();

    // The status text shown in place of the project list when the listing fails or finds nothing.
    static QString listingFailureText(int result);

    QComboBox* projectCombo() const { return m_cbProject; }
    QLineEdit* statusEdit() const { return m_edStatus; }

    bool m_bSavePassword = true;
    QString m_strProject;
    QString m_strPassword;
    QString m_strProjectText;
    QString m_strUserId;

public slots:
    void onOk();
    void onForgotPassword();
    void onLogo();

private:
    // Fills the controls from the members, or the members from the controls.
    void updateData(bool saveAndValidate);
    void fillProjectList();

    QString m_dvkFolder;
    LoginProcess::Hooks m_hooks;
    QLineEdit* m_edStatus;
    QComboBox* m_cbProject;
    QLineEdit* m_edUserId;
    QLineEdit* m_edPassword;
    QCheckBox* m_chkSavePassword;
    CLinkLabelStatic* m_lblForgotPassword;
    CHandBitmapButton* m_btnLogo;
};

} // namespace dravik
