#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;

namespace dravik {

class Session;

// "Configure Server": the planning server, its port and the SMTP server. In SMTP-only mode only the
// SMTP server can be changed.
class CConfigServerDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 143;

    // Shows and changes that session's servers.
    explicit CConfigServerDlg(Session& session, QWidget* parent = nullptr);

    // Set before OnInitDialog.
    bool m_bSmtpOnly = false;
    // Shown when no server answers on the network; the Download Server dialog by default.
    std::function<void()> showDownloadServer;

    // Fills the server list (full mode: the servers the network answers with, the current one
    // selected).
    void OnInitDialog();
    int run();

    QComboBox* serverCombo() const { return m_cbServer; }
    QLineEdit* portEdit() const { return m_edPort; }
    QLineEdit* smtpEdit() const { return m_edSmtp; }
    // After OK: the server and port the program takes.
    QString server() const;
    int port() const;

    // The SMTP server is taken at once; a missing server or a port outside 1 to 65535 keeps the
    // dialog open.
    void OnOK();

private:
    Session& m_session;
    QComboBox* m_cbServer;
    QLineEdit* m_edPort;
    QLineEdit* m_edSmtp;
};

} // namespace dravik
