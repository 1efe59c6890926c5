#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace dravik::mail {

// "Send report as mail": hands a prepared text to the server, which mails it from the user's address.
class CSendMailDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSendMailDlg(QWidget* parent = nullptr);

    void setInitialSubject(const QString& subject);
    void setInitialBody(const QString& body);

    QString to() const;
    void setTo(const QString& to);

    void onAddress();
    void accept() override;

private:
    QPlainTextEdit* m_to;
    QLineEdit* m_subject;
    QPlainTextEdit* m_body;
};

} // namespace dravik::mail
