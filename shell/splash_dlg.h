#pragma once

#include <QDialog>

namespace dravik {

// The splash screen of a start-up without command-line words: a borderless picture that closes
// itself after two seconds.
class CSplashDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 258;
    static constexpr int kShowMs = 2000;

    explicit CSplashDlg(QWidget* parent = nullptr, int showMs = kShowMs);

    // Returns once the splash has closed, however early its time ran out.
    int exec() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_nShowMs;
};

} // namespace dravik
