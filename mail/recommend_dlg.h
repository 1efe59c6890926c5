#pragma once

#include "mail/mail_form_dlg.h"

class QLineEdit;
class QPlainTextEdit;

namespace dravik::mail {

// "Tembrel - Recommend": tells other people about the product by mail.
class CRecommendDlg : public CMailFormDlg {
    Q_OBJECT
public:
    explicit CRecommendDlg(QWidget* parent = nullptr);

    void setAddresses(const QString& list);
    void accept() override;

private:
    QPlainTextEdit* m_addresses;
    QLineEdit* m_subject;
    QPlainTextEdit* m_message;
    QPlainTextEdit* m_description;
};

} // namespace dravik::mail
