/*
 * Shows the mail events as check boxes and passes them between the user and MailingOptionsForm,
 * which does the server work. The constructor builds the widgets, loads the form and copies its
 * boxes over; accept copies them back and lets the form save. One index order, new task, assigned,
 * status changed, warnings, ties the labels, the widgets and the form's fields together.
 */
#include "mail/mailing_options_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/dialog_buttons.h"

namespace dravik::mail {

CMailingOptionsDlg::CMailingOptionsDlg(int userType, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tembrel - Mailing Options"));
    auto* group = new QGroupBox(QStringLiteral("Send me mails when"), this);
    auto* groupLayout = new QVBoxLayout(group);
    const char* const texts[] = { "A new task is added", "I am assigned for a task", "A task status has been changed",
        "Warning messages are set" };
    for (int i = 0; i < 4; ++i) {
        m_boxes[i] = new QCheckBox(QString::fromLatin1(texts[i]), group);
        groupLayout->addWidget(m_boxes[i]);
    }
    // The new-task choice is the server's to offer; the box stays hidden but keeps its value.
    m_boxes[0]->setVisible(false);
    auto* buttons
        = new DialogButtons(this, { .accept = QStringLiteral("Set"), .helpTopic = QStringLiteral("Mailing options") });
    m_set = buttons->acceptButton();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);

    // Loading is synchronous and may show a warning before the dialog itself is visible. It comes
    // after the widgets exist because its results are copied into them next.
    m_form.load(userType);
    const MailingOptionBoxes& b = m_form.boxes();
    m_boxes[0]->setChecked(b.newTask);
    m_boxes[0]->setEnabled(m_form.newTaskEnabled());
    m_boxes[1]->setChecked(b.assigned);
    m_boxes[2]->setChecked(b.statusChanged);
    m_boxes[3]->setChecked(b.warnings);
    m_set->setEnabled(m_form.setEnabled());
}

void CMailingOptionsDlg::accept()
{
    // The values fill MailingOptionBoxes by position, so their order must follow the struct's
    // fields. The hidden first box is sent as well.
    m_form.setBoxes(
        { m_boxes[0]->isChecked(), m_boxes[1]->isChecked(), m_boxes[2]->isChecked(), m_boxes[3]->isChecked() });
    if (m_form.set())
        QDialog::accept();
    else
        QDialog::reject();
}

} // namespace dravik::mail
