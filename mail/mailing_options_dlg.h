#pragma once

#include <QDialog>

#include "mail/mailing_options.h"

class QCheckBox;
class QPushButton;

namespace dravik::mail {

// "Tembrel - Mailing Options": on which events the server mails the logged-in user.
class CMailingOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMailingOptionsDlg(int userType, QWidget* parent = nullptr);

    void accept() override;

    QCheckBox* box(int index) const { return m_boxes[index]; }
    QPushButton* setButton() const { return m_set; }

private:
    MailingOptionsForm m_form;
    QCheckBox* m_boxes[4];
    QPushButton* m_set;
};

} // namespace dravik::mail
