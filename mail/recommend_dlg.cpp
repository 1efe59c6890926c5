/*
 * Lays out the recommend form and, on Send, passes the typed texts to sendRecommendation. The base
 * class supplies the wait note and the sending state, since the answer comes later through a
 * callback.
 */
#include "mail/recommend_dlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "mail/recommend_mail.h"
#include "shell/dialog_buttons.h"

namespace dravik::mail {

CRecommendDlg::CRecommendDlg(QWidget* parent)
    : CMailFormDlg(parent)
    , m_addresses(new QPlainTextEdit(this))
    , m_subject(new QLineEdit(recommendDefaultSubject(), this))
    , m_message(new QPlainTextEdit(this))
    , m_description(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Tembrel - Recommend"));
    // Tab moves on to the next field instead of being typed into the address list.
    m_addresses->setTabChangesFocus(true);
    m_addresses->setFixedHeight(52);
    m_message->setTabChangesFocus(true);
    // For display only: sendRecommendation fetches the description itself, so this field is never
    // read back.
    m_description->setPlainText(recommendProductDescription().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_description->setReadOnly(true);
    auto* form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("Send to Email ID's :\n(Separated by commas)"), this), m_addresses);
    form->addRow(QStringLiteral("Subject :"), m_subject);
    auto* buttons = new DialogButtons(this, { .accept = QStringLiteral("Send") });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Your Message :"), this));
    layout->addWidget(m_message, 1);
    layout->addWidget(m_description, 1);
    layout->addWidget(waitNote());
    layout->addWidget(buttons);
    resize(460, 480);
}

void CRecommendDlg::setAddresses(const QString& list)
{
    m_addresses->setPlainText(list);
}

void CRecommendDlg::accept()
{
    // Send pressed again while an earlier mail is still unanswered would start a second one.
    if (isSending())
        return;
    // The fields are read when this lambda runs, and finish travels on to be called with true when
    // the form may close.
    startSending([this](const MailProgramWatch& watch, std::function<void(bool)> finish) {
        sendRecommendation(
            m_addresses->toPlainText(), m_subject->text(), m_message->toPlainText(), watch, std::move(finish));
    });
}

} // namespace dravik::mail
