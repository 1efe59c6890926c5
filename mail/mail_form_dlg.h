#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

#include "mail/mapi_mail.h"
#include "shell/wait_cursor.h"

class QLabel;

namespace dravik::mail {

// A form that sends mail. The window keeps handling its events while a mail goes out, and takes no
// second Send meanwhile. An SMTP server or the server's mail request answers within their deadlines,
// under the wait cursor; the desktop's mail program may keep a message for as long as the user writes,
// so while it has one the form says so and may be left: it comes back with its texts when the mail
// program does not take the message, and calls nothing sent before the mail program said so.
class CMailFormDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMailFormDlg(QWidget* parent = nullptr);

    bool isSending() const { return m_sending; }
    bool isWaitingForMailProgram() const { return m_waiting; }

    void reject() override;
    void done(int result) override;

    // Runs a form modally. A form the user left while its mail program has the message lives on (and
    // ends itself) until the mail program has answered.
    static void run(std::unique_ptr<CMailFormDlg> form);

protected:
    // The note that stands in the form while the mail program has its message; the form places it.
    QLabel* waitNote() const { return m_waitNote; }

    // Runs send(watch, finish) under the wait cursor. send passes the watch to the mail logic and calls
    // finish(true) when the mail went out (the form closes) or finish(false) when it stays open.
    template <class Send> void startSending(Send&& send)
    {
        m_sending = true;
        WaitCursor wait;
        const QPointer<CMailFormDlg> self(this);
        std::forward<Send>(send)(watch(), std::function<void(bool)>([self](bool sent) {
            if (self)
                self->finishSending(sent);
        }));
    }

private:
    MailProgramWatch watch();
    void setWaiting(bool waiting);
    void finishSending(bool sent);
    void comeBack();

    QLabel* m_waitNote;
    bool m_sending = false;
    bool m_waiting = false;
    bool m_ownsItself = false;
};

} // namespace dravik::mail
