#pragma once

#include "shell/document_template.h"
#include "shell/task_report_subject.h"
#include "tasklist/task_list_item.h"

#include <QDateTime>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QMenu;

namespace dravik {

class CListViewEx;
class COpenProject;
class CTaskListModel;
class CTaskModel;
class Session;
class TaskTracking;

// The task list window's view: every task of the plan as a row, in plan order, with the columns the
// view options show. From here a user sorts, refreshes (F5), sees a task's details, sets a reminder
// and saves the tasks assigned to them as a page.
class CTaskListView : public CView {
    Q_OBJECT
public:
    static const QString kCaption; // "Task List"

    // The list of that project's tasks.
    // The project's tasks, through the task model every window's grid reads; tracking opens a row's
    // task report, status change and attachments.
    CTaskListView(
        COpenProject& project, CTaskModel& tasks, const Session& session, std::shared_ptr<TaskTracking> tracking = {});
    ~CTaskListView() override;

    void onInitialUpdate() override;

    // Builds the columns and rows from the tasks; selects the row of that task id. A long plan shows
    // its first screen of rows at once and gets the rest in steps from the event loop.
    void FillList(const QString& selectId);
    // Whether rows are still to come from a fill.
    bool filling() const;
    // Rebuilds the list from the tasks as they are, keeping the focused task.
    void RefreshList();
    // Reloads the plan from the server, then rebuilds the list keeping the focused task.
    void OnRefresh();
    void OnTaskDetails();
    // A double click: on the row's picture the task's attachments, elsewhere its report.
    void onDoubleClick(const QModelIndex& index, const QPoint& pos);
    // Reads the task's texts and opens its task report; nothing opens when the read fails.
    void OpenTaskReport(const CTaskListItem& item);
    void OnModifyTaskStatus();
    void OnSetReminder();
    // File > Save as HTML > My Tasks, made only of a plan the last load read.
    void OnSaveMyTasksHtml();
    bool mayWriteMyTasks() const;

    // The selected row; -1 without one.
    int selectedRow() const;
    // The task id of the focused row; empty without one.
    QString focusedTaskId() const;
    // The enabling rules of the row commands, on the selected row.
    bool mayModifySelectedTaskStatus() const;
    bool maySetSelectedReminder() const;
    // Whether task tracking's status change is linked in.
    bool hasStatusChange() const { return bool(m_tracking); }

    // The context menu as it would show now (its items enabled as the rules say); the caller owns it.
    QMenu* buildContextMenu();

    CListViewEx* list() const { return m_list; }
    CTaskListModel* model() const { return m_model; }

    // For tests and the GUI: the clock, the save-file question, the dialogs.
    void setClock(std::function<QDateTime()> now);
    std::function<QString(const QString& proposed)> m_askHtmlPath;
    std::function<bool(CTaskListItem& row, QDateTime& reminder)> m_askReminder;
    std::function<void(const CTaskListItem& row)> m_showDetails;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A row as the tracking windows take it.
    TaskReportSubject subjectOf(const CTaskListItem& row) const;
    QString widthsPath() const;
    void LoadColumnWidths();
    void SaveColumnWidths() const;
    void applyColumnWidths();
    double widthScale() const;
    // One step of a fill: the next rows, and the row to select once it has come.
    void fillMoreRows();
    void selectRowOf(const QString& taskId);

    COpenProject& m_project;
    const Session& m_session;
    CListViewEx* m_list;
    CTaskListModel* m_model;
    QList<int> m_widths;
    std::function<QDateTime()> m_now;
    bool m_bReloading = false;
    QTimer m_filler;
    QString m_selectWhenFilled; // the task to select once its row has come; empty when none
    std::shared_ptr<TaskTracking> m_tracking;
};

} // namespace dravik
