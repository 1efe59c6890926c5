#pragma once

#include "shell/task_report_subject.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class QPushButton;

namespace dravik {

class AttachmentChoice;
class CTaskList;
class Session;

// The Modify Status form above the comment of a status change window: the task's name, the files
// chosen to attach, the new status; Attach, Status, OK, Cancel and Help. OK saves the change
// (StatusSave) and, once saved, closes the task report and this window.
class CModifyStatus : public QWidget {
    Q_OBJECT
public:
    static const QString kCaption; // "Modify Status : "

    // A saved change is stored into the task's records in tasks.
    CModifyStatus(CTaskList& tasks, const Session& session, const TaskReportSubject& task,
        std::function<QString()> comment, QWidget* parent = nullptr);

    const TaskReportSubject& task() const { return m_task; }
    int oldStatus() const { return m_nOldStatus; }
    int newStatus() const { return m_nNewStatus; }
    const QStringList& files() const { return m_files; }
    const QStringList& links() const { return m_links; }
    QLabel* statusLabel() const { return m_pStatus; }
    QLabel* namesLabel() const { return m_pNames; }

    // The frame's caption: "Modify Status : " and the task id.
    void setCaption();

    void onAttach();
    // The status menu (32800 + index), the current choice checked; the caller owns it.
    QMenu* buildStatusMenu();
    void onStatusCommand(int id);
    // Saves; true when the change went to the server and the windows closed.
    bool OnOK();
    void OnCancel();

    // Runs the Attachments dialog over a choice; true on OK. Tests answer in its place.
    std::function<bool(AttachmentChoice& choice)> m_runAttachments;
    // Closes the window (OK and Cancel); by default its frame.
    std::function<void()> m_close;

private:
    void showStatus(const QString& text);

    CTaskList& m_tasks;
    const Session& m_session;
    TaskReportSubject m_task;
    std::function<QString()> m_comment;
    int m_nOldStatus = 0;
    int m_nNewStatus = 1;
    QStringList m_files;
    QStringList m_links;
    QLabel* m_pName;
    QLabel* m_pNames;
    QLabel* m_pStatus;
    QPushButton* m_pStatusButton;
};

} // namespace dravik
