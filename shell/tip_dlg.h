#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace dravik {

class TipFile;

// "Tip of the Day": shows the next tip of the installation's tips file and keeps the place in the
// profile (section "Tip"), so that every showing continues with the next tip.
class CTipDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 109;
    static const QString kDidYouKnow;
    static const QString kNoTipsFile;
    static const QString kTroubleReading;

    // tipsFile: the file to read; by default "tips.txt" of the installation directory.
    explicit CTipDlg(QWidget* parent = nullptr, const QString& tipsFile = QString());
    ~CTipDlg() override;

    // The start-up option: tips are shown at start-up.
    bool m_bStartup = true;
    QString m_strTip;

    QLabel* tipLabel() const { return m_lblTip; }
    QPushButton* nextButton() const { return m_btnNext; }

public slots:
    void onNextTip();
    void accept() override;

private:
    void getNextTipString();

    std::unique_ptr<TipFile> m_file;
    QLabel* m_lblTip;
    QCheckBox* m_chkStartup;
    QPushButton* m_btnNext;
};

} // namespace dravik
