#pragma once

#include "plan/general_page_rules.h"
#include "plan/predecessor_links.h"
#include "plan/resource_assignments.h"
#include "plan/task_sheet_values.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QShowEvent;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace dravik {

class CTaskList;
class CWorkCalendar;
class CTypeAhead;
class ResourceCosts;
class Session;

// The modal sheet in which the user edits one task: General (name, duration, priority, milestone,
// dates), Resources, Predecessors and Advanced (reminder, status). The pages' rules keep the values;
// the sheet shows them and, on OK, leaves them in the values it was given.
class CTaskPropSheet : public QDialog {
    Q_OBJECT
public:
    // costs is null when the project's resources could not be read; the session's role names the reminder.
    CTaskPropSheet(TaskSheetValues& values, const CTaskList& tasks, const CWorkCalendar& calendar,
        const Session& session, const ResourceCosts* costs, QWidget* parent = nullptr);
    ~CTaskPropSheet() override;

    QTabWidget* tabs() const { return m_tabs; }
    // The page widget of a page, null when the sheet does not show it.
    QWidget* page(TaskSheetValues::Page page) const;

    void accept() override;
    void done(int result) override;
    // Keys typed while the sheet is on its way: when it shows on the General page they go to the
    // name once the sheet has the keyboard, in the order they were typed; otherwise they are dropped.
    // Once the sheet closes, keys are held again for whoever has the keyboard next.
    void takeTypedKeys(CTypeAhead* keys, bool openedByKey = true)
    {
        m_typedKeys = keys;
        m_bOpenedByKey = openedByKey;
    }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildGeneral();
    QWidget* buildResources();
    QWidget* buildPredecessors();
    QWidget* buildAdvanced(int role);
    void showGeneral();
    void showResources();
    void ShowPredecessors();
    void pageChanged(int index);
    // False keeps the user on the page.
    bool leavePage(TaskSheetValues::Page page);
    void enterPage(TaskSheetValues::Page page);
    TaskSheetValues::Page pageAt(int index) const;

    TaskSheetValues& m_values;
    const CTaskList& m_tasks;
    const ResourceCosts* m_costs;
    CGeneralPageRules m_general;
    CPredecessorLinks m_links;
    std::unique_ptr<CResourceAssignments> m_resources;
    bool m_bResourcesShown = false;
    bool m_bPredecessorsShown = false;
    bool m_bFilling = false;
    int m_nCurrentPage = 0;

    QTabWidget* m_tabs;
    QWidget* m_pages[4] = {};
    QLineEdit* m_name = nullptr;
    CTypeAhead* m_typedKeys = nullptr;
    bool m_bOpenedByKey = true;
    QLineEdit* m_duration = nullptr;
    QSpinBox* m_spin = nullptr;
    QComboBox* m_priority = nullptr;
    QCheckBox* m_milestone = nullptr;
    QDateEdit* m_start = nullptr;
    QDateEdit* m_end = nullptr;
    QTableWidget* m_resourceGrid = nullptr;
    QLineEdit* m_cost = nullptr;
    QTableWidget* m_predGrid = nullptr;
    std::vector<CPredecessorLinks::Choice> m_predChoices;
    QCheckBox* m_reminder = nullptr;
    QDateTimeEdit* m_reminderDate = nullptr;
    QComboBox* m_reminderHour = nullptr;
};

} // namespace dravik
