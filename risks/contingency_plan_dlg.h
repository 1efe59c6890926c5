#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace dravik {

// "Update Contingency Plan" (dialog 343): a risk's plan as it stands and the note to add to it.
class CContingencyPlanDlg : public QDialog {
    Q_OBJECT
public:
    static const QString kCaption;

    explicit CContingencyPlanDlg(const QString& currentPlan, QWidget* parent = nullptr);

    // "Update": a note the risk database can't carry is refused and the dialog stays open.
    void OnUpdate();
    // The note, with "\r\n" line ends.
    QString newPlan() const;
    QPlainTextEdit* newPlanEdit() const { return m_new; }

private:
    QPlainTextEdit* m_new;
};

} // namespace dravik
