/*
 * Runs the reminder dialog from a ReminderChoice to a ReminderChoice. The constructor fills the
 * controls from the opening state, choice() reads them back, and accept() tests what it reads
 * before it lets the dialog close. The check box governs whether the day and hour can be edited.
 * The time to compare with comes from m_now at each OK, so a dialog left open is judged by the
 * moment of the click.
 */
#include "tasklist/reminder_dlg.h"

#include "core/prompt.h"
#include "shell/dialog_buttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dravik {

CReminderDlg::CReminderDlg(const ReminderChoice& initial, int taskNumber, QWidget* parent)
    : QDialog(parent)
    , m_on(new QCheckBox(QStringLiteral("Reminder on"), this))
    , m_date(new QDateEdit(this))
    , m_hour(new QComboBox(this))
    , m_now([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("377"));
    setWindowTitle(QStringLiteral("Task : %1 ").arg(taskNumber));
    m_on->setObjectName(QString::number(kIdReminderOn));
    m_date->setObjectName(QString::number(kIdDate));
    m_hour->setObjectName(QString::number(kIdHour));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    for (int hour = ReminderChoice::kFirstHour; hour <= ReminderChoice::kLastHour; ++hour)
        m_hour->addItem(QString::number(hour));

    m_on->setChecked(initial.on);
    m_date->setDate(initial.date.isValid() ? initial.date : QDate::currentDate());
    // The list index runs one behind the hour: hour 1 is index 0 and hour 24 is index 23. choice()
    // adds the same offset back.
    m_hour->setCurrentIndex(initial.hour - ReminderChoice::kFirstHour);

    auto* grid = new QGridLayout;
    grid->addWidget(m_on, 0, 0, 1, 3);
    grid->addWidget(m_date, 1, 0);
    grid->addWidget(m_hour, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("hrs"), this), 1, 2);

    auto* buttons = new DialogButtons(this, { .helpTopic = QStringLiteral("Setting reminder"), .helpId = 1129 });
    connect(m_on, &QCheckBox::toggled, this, &CReminderDlg::EnableReminderControls);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // The check box was set before its signal was connected, so the first enabled state has to be
    // applied by hand.
    EnableReminderControls();
}

void CReminderDlg::EnableReminderControls()
{
    m_date->setEnabled(m_on->isChecked());
    m_hour->setEnabled(m_on->isChecked());
}

ReminderChoice CReminderDlg::choice() const
{
    ReminderChoice c;
    c.on = m_on->isChecked();
    // Day and hour are filled in even when the reminder is off; a caller must look at on first.
    c.date = m_date->date();
    c.hour = m_hour->currentIndex() + ReminderChoice::kFirstHour;
    return c;
}

void CReminderDlg::accept()
{
    if (!choice().acceptable(m_now())) {
        showMessage(ReminderChoice::kBeforeNowMessage, PromptIcon::Information);
        return;
    }
    if (!choice().storable()) {
        showMessage(ReminderChoice::pastLastDateMessage(), PromptIcon::Information);
        return;
    }
    QDialog::accept();
}

} // namespace dravik
