#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

namespace dravik {

// The small box that asks for a new holiday's comment under the question the command sets.
class CHolidayCommentDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHolidayCommentDlg(QWidget* parent = nullptr);

    QString m_strPrompt;
    QString m_strComment;

    void showEvent(QShowEvent* event) override;
    void accept() override;

    QLineEdit* commentEdit() const { return m_pEdit; }

private:
    QLabel* m_pPrompt = nullptr;
    QLineEdit* m_pEdit = nullptr;
};

} // namespace dravik
