#pragma once

#include "tasklist/reminder.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;

namespace dravik {

// The "Reminder" dialog: a check box, a day and an hour from 1 to 24 ("24" is midnight ending the
// day). OK refuses a reminder before now and stays open.
class CReminderDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIdReminderOn = 1557;
    static constexpr int kIdDate = 1556;
    static constexpr int kIdHour = 1571;

    CReminderDlg(const ReminderChoice& initial, int taskNumber, QWidget* parent = nullptr);

    // The clock OK compares with.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    // What the controls hold.
    ReminderChoice choice() const;

    QCheckBox* reminderOn() const { return m_on; }
    QDateEdit* dateEdit() const { return m_date; }
    QComboBox* hourList() const { return m_hour; }

public slots:
    void accept() override;

private:
    void EnableReminderControls();

    QCheckBox* m_on;
    QDateEdit* m_date;
    QComboBox* m_hour;
    std::function<QDateTime()> m_now;
};

} // namespace dravik
