#pragma once

#include <QDialog>

namespace dravik {

class CLinkLabel;

// The About box: the program's banner and the maker's contact details with a mail and a web link.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 100;

    explicit CAboutDlg(QWidget* parent = nullptr);

    CLinkLabel* webLink() const { return m_lnkWeb; }
    CLinkLabel* mailLink() const { return m_lnkMail; }

private:
    CLinkLabel* m_lnkWeb;
    CLinkLabel* m_lnkMail;
};

} // namespace dravik
