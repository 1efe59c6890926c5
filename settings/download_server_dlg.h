#pragma once

#include <QDialog>

namespace dravik {

class CLinkLabel;

// "Download Server": shown when no server answered on the network, with a link to where one can be had.
class CDownloadServerDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 229;

    explicit CDownloadServerDlg(QWidget* parent = nullptr);
    CLinkLabel* link() const { return m_link; }

private:
    CLinkLabel* m_link;
};

} // namespace dravik
