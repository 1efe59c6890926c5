#pragma once

#include "shell/document_template.h"
#include "shell/task_report_subject.h"
#include "shell/window_command.h"
#include "tracking/report_texts.h"

#include <QString>

#include <functional>
#include <memory>

namespace dravik {

class CDetailTextEdit;
class COpenProject;
class ReportMail;
class Session;
class CModifyStatus;
class CReadTaskDetailsBar;

// The view of a task report window, in one of two kinds fixed when the window opens. The task
// report (kind 2) shows the task's response under a bar of task commands, guarded against editing.
// The status change (kind 3) puts the Modify Status form above the comment, which starts as the
// response template.
class CTaskReportView : public CView {
    Q_OBJECT
public:
    static const QString kReportCaption; // "Task Detailed Info : "

    // A status change window changes that project's tasks.
    // Without the report mail the window's Send Mail command stays disabled.
    CTaskReportView(COpenProject& project, const Session& session, std::shared_ptr<ReportMail> mail = {});

    void onInitialUpdate() override;

    int windowKind() const { return m_nWindowKind; }
    // The task of a task report; empty in a status change window (its form has its own copy).
    const TaskReportSubject& task() const { return m_task; }
    CDetailTextEdit* textEdit() const { return m_pText; }
    CReadTaskDetailsBar* taskBar() const { return m_pBar; }
    CModifyStatus* form() const { return m_pForm; }
    // The whole text in the view's line ends.
    QString text() const;

    // The commands of the window, with the rule and handler of each.
    WindowCommands commands();
    void runCommand(int id);

    void onReadAttachments();
    void onOwnerResponse();
    void onReviewerResponse();
    void onModifyStatus();
    void OnTaskDetails();
    void OnSendMail();

    // Whether the window's focus is in its text: the Edit commands work on that text only.
    bool textFocused() const;

    // Whether the task's status may be changed from this window.
    bool mayModifyStatus() const;
    // The mail the window would send now.
    reporttext::MailDraft mailDraft() const;

    bool m_bOwnerResponseEnabled = true;
    bool m_bReviewerResponseEnabled = true;
    QString m_strOwnerResponse;
    QString m_strReviewerResponse;
    // Sends a report by mail; empty without the link to the mail dialog, and Send Mail stays disabled.
    std::function<void(const reporttext::MailDraft&)> m_sendMail;

private:
    void buildTaskReport();
    void buildStatusChange();
    void updateBar();

    int m_nWindowKind = 0;
    COpenProject& m_project;
    const Session& m_session;
    TaskReportSubject m_task;
    CDetailTextEdit* m_pText = nullptr;
    CReadTaskDetailsBar* m_pBar = nullptr;
    CModifyStatus* m_pForm = nullptr;
};

} // namespace dravik
