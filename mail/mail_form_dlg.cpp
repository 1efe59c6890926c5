/*
 * Keeps a mail form usable while its message is on its way. A send started through startSending
 * sets m_sending and hands out the callbacks of watch(), which switch the waiting state and its
 * note on and off. Closing the form while it waits hides it, which makes exec() return, and run()
 * then lets the form own itself until finishSending either closes it or brings it back.
 */
#include "mail/mail_form_dlg.h"

#include <QLabel>

namespace dravik::mail {

CMailFormDlg::CMailFormDlg(QWidget* parent)
    : QDialog(parent)
    , m_waitNote(new QLabel(QStringLiteral("Your mail program has the message; nothing is sent until it takes it. "
                                           "You may leave this form: it comes back with your text if the mail "
                                           "program does not take the message."),
          this))
{
    m_waitNote->setObjectName(QStringLiteral("mailProgramWaitNote"));
    m_waitNote->setWordWrap(true);
    m_waitNote->setFrameShape(QFrame::StyledPanel);
    m_waitNote->setMargin(4);
    m_waitNote->hide();
}

void CMailFormDlg::reject()
{
    if (m_waiting) {
        // Left, not ended: the answer of the mail program still decides.
        hide();
        return;
    }
    // While a send runs without the mail program, closing is ignored, so the form stays for the
    // result.
    if (!m_sending)
        QDialog::reject();
}

void CMailFormDlg::done(int result)
{
    QDialog::done(result);
    // finishSending clears m_sending before it calls done(), so a form that owns itself is deleted
    // here.
    if (m_ownsItself && !m_sending)
        deleteLater();
}

void CMailFormDlg::run(std::unique_ptr<CMailFormDlg> form)
{
    form->exec();
    if (form->isSending())
        form.release()->m_ownsItself = true;
}

MailProgramWatch CMailFormDlg::watch()
{
    // The callbacks may run after the form is gone; the QPointer is null by then.
    const QPointer<CMailFormDlg> self(this);
    MailProgramWatch w;
    w.context = this;
    w.waiting = [self] {
        if (self)
            self->setWaiting(true);
    };
    w.answered = [self](bool taken) {
        if (!self)
            return;
        self->setWaiting(false);
        // What comes next (a failure message, another way of sending) needs the form and its texts.
        if (!taken && !self->isVisible())
            self->comeBack();
    };
    return w;
}

void CMailFormDlg::setWaiting(bool waiting)
{
    m_waiting = waiting;
    m_waitNote->setVisible(waiting);
}

void CMailFormDlg::comeBack()
{
    // The exec() of run() has returned by now, so the form is shown modal again without blocking.
    setModal(true);
    show();
    raise();
    activateWindow();
}

void CMailFormDlg::finishSending(bool sent)
{
    m_sending = false;
    setWaiting(false);
    if (sent)
        done(Accepted);
    else if (m_ownsItself && !isVisible())
        comeBack();
}

} // namespace dravik::mail
