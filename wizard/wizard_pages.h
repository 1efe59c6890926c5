#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

#include "core/text/project_info_text.h"
#include "core/text/risk_text.h"
#include "wizard/calendar_templates.h"
#include "wizard/new_project_saves.h"
#include "wizard/task_templates.h"
#include "wizard/wizard_host_dlg.h"

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace dravik {
class Session;
}

namespace dravik::wizard {

// The dialogs the wizard borrows from the resource and risk windows; the composition root supplies
// them. A missing one leaves its button disabled.
struct WizardDialogs {
    std::function<std::optional<NewManager>(QWidget* parent)> newManager;
    std::function<std::optional<CRiskRecord>(QWidget* parent, int id)> addRisk;
    std::function<QList<CRiskRecord>(QWidget* parent)> importRisks;
};

// Shared look of the pages: the caption set on activation and the picture column on the left.
class CNewProjectPage : public CWizardPage {
    Q_OBJECT
public:
    CNewProjectPage(int dialogId, const QString& title, bool finishEnabled);
    void OnSetActive() override;
    bool OnKillActive() override;

protected:
    QWidget* body() const { return m_body; }
    // Takes the user to a field of this page: the page is shown and the field has the focus.
    void goToField(QWidget* field);
    // The same for a row of a list on this page, which becomes its current row.
    void goToRow(QTreeWidget* list, int row);

private:
    QString m_title;
    bool m_finishEnabled;
    QWidget* m_body;
};

class CProjectInfoPage : public CNewProjectPage {
    Q_OBJECT
public:
    explicit CProjectInfoPage(Session& session);
    bool OnCreatePage() override;
    int OnWizardNext() override;
    bool onWizardCheck(CodePageCheck& check) override;
    bool OnWizardFinish() override;
    QStringList storedOnServer() const override;
    void onWizardReset() override;

    QString projectId() const { return m_projectId; }
    // The descriptive fields as the project information stores them.
    CProjectInfo info() const;
    // Takes the user to where a field of the information is typed; nothing for one not typed here.
    void goToInfoField(QString CProjectInfo::*field);
    QLineEdit* idBox() const { return m_id; }
    QLineEdit* nameBox() const { return m_name; }
    void setExistingIds(const QStringList& ids) { m_existing = ids; }
    const ProjectCreationSave& save() const { return m_save; }

private:
    bool refuse(const QString& message);
    Session& m_session;
    QStringList m_existing;
    QString m_projectId;
    QLineEdit* m_id;
    QComboBox* m_type;
    QLineEdit* m_name;
    QPlainTextEdit* m_scope;
    QPlainTextEdit* m_purpose;
    QLineEdit* m_contract;
    QPlainTextEdit* m_customer;
    QPlainTextEdit* m_other;
    QPlainTextEdit* m_premise;
    ProjectCreationSave m_save;
};

class CProjectSchedulePage : public CNewProjectPage {
    Q_OBJECT
public:
    CProjectSchedulePage(const CProjectInfoPage& info, const Session& session);
    bool OnCreatePage() override;
    bool onWizardCheck(CodePageCheck& check) override;
    bool OnWizardFinish() override;
    QStringList storedOnServer() const override;
    void onWizardReset() override { m_saved = false; }

    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    int duration() const { return m_duration; }
    void setStart(const QDate& date);
    void setEnd(const QDate& date);
    QComboBox* calendarBox() const { return m_calendars; }
    QListWidget* holidays() const { return m_holidays; }

private:
    void onCalendarChanged();
    void showSchedule();
    // The calendar chosen to be stored; null for none.
    const CalendarTemplate* chosen() const;
    const CProjectInfoPage& m_info;
    const Session& m_session;
    QList<CalendarTemplate> m_entries;
    QDateTime m_start;
    QDateTime m_end;
    int m_duration = 1;
    QDateEdit* m_startEdit;
    QDateEdit* m_endEdit;
    QLabel* m_durationBox;
    QComboBox* m_calendars;
    QListWidget* m_holidays;
    bool m_saved = false;
};

class CProjectResourcesPage : public CNewProjectPage {
    Q_OBJECT
public:
    CProjectResourcesPage(const CProjectInfoPage& info, const WizardDialogs& dialogs, const Session& session);
    bool onWizardCheck(CodePageCheck& check) override;
    bool OnWizardFinish() override;
    QStringList storedOnServer() const override;
    void onWizardReset() override { m_save = ManagersSave(); }

    // Adds a manager unless one with that id (any case) is listed.
    bool addManager(const NewManager& manager);
    void removeSelected();
    QList<NewManager> managers() const { return m_managers; }
    QTreeWidget* list() const { return m_list; }
    int maxTeam() const;
    int minTeam() const;
    int personMonths() const;
    // The budget as it is stored: in single precision, as the project information always kept it.
    double budget() const;
    QDoubleSpinBox* budgetBox() const { return m_budget; }
    void setTeamSummary(int maxTeam, int minTeam, int personMonths, double budget);

private:
    const CProjectInfoPage& m_info;
    const WizardDialogs& m_dialogs;
    const Session& m_session;
    QList<NewManager> m_managers;
    QTreeWidget* m_list;
    QSpinBox* m_max;
    QSpinBox* m_min;
    QSpinBox* m_months;
    QDoubleSpinBox* m_budget;
    ManagersSave m_save;
};

class CProjectTasksPage : public CNewProjectPage {
    Q_OBJECT
public:
    CProjectTasksPage(const CProjectInfoPage& info, const CProjectSchedulePage& schedule, const Session& session);
    bool OnCreatePage() override;
    bool onWizardCheck(CodePageCheck& check) override;
    bool OnWizardFinish() override;
    QStringList storedOnServer() const override;
    void onWizardReset() override { m_saved = false; }

    QComboBox* templateBox() const { return m_templates; }
    const QList<TaskPreviewRow>& rows() const { return m_rows; }

private:
    void onTemplateChanged();
    const CProjectInfoPage& m_info;
    const CProjectSchedulePage& m_schedule;
    const Session& m_session;
    QList<TaskTemplate> m_texts;
    QList<TaskPreviewRow> m_rows;
    QComboBox* m_templates;
    QTreeWidget* m_list;
    QLabel* m_count;
    bool m_saved = false;
};

class CWizardRisksPage : public CNewProjectPage {
    Q_OBJECT
public:
    CWizardRisksPage(CProjectInfoPage& info, const CProjectSchedulePage& schedule,
        const CProjectResourcesPage& resources, const WizardDialogs& dialogs, const Session& session);
    bool onWizardCheck(CodePageCheck& check) override;
    bool OnWizardFinish() override;
    QStringList storedOnServer() const override;
    void onWizardReset() override { m_save = RisksSave(); }
    bool OnQueryCancel() override;

    void addRisk(CRiskRecord risk);
    void removeRisk(int row);
    QList<CRiskRecord> risks() const { return m_risks; }
    QTreeWidget* list() const { return m_list; }

private:
    void renumber();
    // The project information the page stores with the risks.
    CProjectInfo info() const;
    // Where the information's texts are typed, for the code-page question.
    CProjectInfoPage& m_info;
    const CProjectSchedulePage& m_schedule;
    const CProjectResourcesPage& m_resources;
    const WizardDialogs& m_dialogs;
    const Session& m_session;
    QList<CRiskRecord> m_risks;
    QTreeWidget* m_list;
    RisksSave m_save;
};

} // namespace dravik::wizard
