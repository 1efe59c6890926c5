#pragma once

#include <QDialog>

#include <utility>

#include "shell/wait_cursor.h"

namespace dravik::mail {

// A form that sends mail. The window keeps handling its events while a mail goes out (to an SMTP
// server or the desktop's mail program), so for that time it takes no second Send and does not close.
class CMailFormDlg : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    bool isSending() const { return m_sending; }
    void reject() override
    {
        if (!m_sending)
            QDialog::reject();
    }

protected:
    // Runs send under the wait cursor and returns what it returns.
    template <class Send> auto sendWithWait(Send&& send)
    {
        struct Sending {
            bool& flag;
            explicit Sending(bool& f)
                : flag(f)
            {
                flag = true;
            }
            ~Sending() { flag = false; }
        } sending(m_sending);
        WaitCursor wait;
        return std::forward<Send>(send)();
    }

private:
    bool m_sending = false;
};

} // namespace dravik::mail
