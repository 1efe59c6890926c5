#pragma once

#include "versions/wait_indicator.h"

#include <QDialog>

namespace dravik {

// "Please Wait" (dialog 294): a modeless box with the wait cursor, painted before the server call it
// stands for begins, since that call blocks the event loop.
class CWaitBox : public QDialog, public WaitIndicator {
    Q_OBJECT
public:
    static const QString kCaption;
    static const QString kText;

    explicit CWaitBox(QWidget* parent = nullptr);
    ~CWaitBox() override;

    void show() override;
    void hide() override;

private:
    bool m_cursor = false;
};

} // namespace dravik
