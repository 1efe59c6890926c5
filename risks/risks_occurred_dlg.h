#pragma once

#include "core/model/plan_changes.h"
#include "risks/risks_occurred.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <memory>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace dravik {

class ReportMail;
class Session;

// "Risks occured" (dialog 339): what the plan save changed, and the risks of the database to check
// as its cause. It closes only by OK, once the database is stored.
class CRisksOccurredDlg : public QDialog {
    Q_OBJECT
public:
    static const QString kCaption;

    CRisksOccurredDlg(const PlanSaveChanges& changes, const Session& session, QWidget* parent = nullptr,
        bool load = true, std::shared_ptr<ReportMail> reportMail = {});

    // What Update Plan and Update Risk Database ask; tests answer them.
    std::function<std::optional<QString>(const QString& currentPlan)> askPlanNote;
    std::function<bool()> runRiskDatabase;
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    void OnSelChangeRisk();
    void OnUpdatePlan();
    void OnUpdateRiskDatabase();
    void OnOK();
    void OnSendMail();
    // Scrolls the summary to a section's heading.
    void ScrollToSection(const QString& heading);

    RisksOccurred& risks() { return m_risks; }
    QString occurredRisks() const { return m_risks.occurredRisks(); }
    QTextEdit* summary() const { return m_summary; }
    QListWidget* riskList() const { return m_list; }
    QPushButton* updatePlanButton() const { return m_updatePlan; }
    QPlainTextEdit* currentPlan() const { return m_plan; }
    void fillRiskList();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    const Session& m_session;
    std::shared_ptr<ReportMail> m_mail;
    RisksOccurred m_risks;
    QTextEdit* m_summary;
    QListWidget* m_list;
    QLineEdit* m_id;
    QLineEdit* m_name;
    QLineEdit* m_type;
    QPlainTextEdit* m_plan;
    QPushButton* m_updatePlan;
};

} // namespace dravik
