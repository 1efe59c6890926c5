#pragma once

#include <QDialog>

class QLabel;

namespace dravik {

// The About box: the program's banner and the maker's contact details with a mail and a web link.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 100;

    explicit CAboutDlg(QWidget* parent = nullptr);

    QLabel* webLink() const { return m_lnkWeb; }
    QLabel* mailLink() const { return m_lnkMail; }

private:
    QLabel* m_lnkWeb;
    QLabel* m_lnkMail;
};

} // namespace dravik
