#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "core/text/code_page_gate.h"
#include "core/server/dispatch_client.h"
#include "core/server/server_records.h"
#include "core/session.h"
#include "serverapi/wire/result_codes.h"

namespace dravik {

// Result codes every server call knows, from the protocol table.
using ombrix::kProjectLocked;
using ombrix::kProjectNotLocked;
using ombrix::kServerOk;

// The object built around server calls: one function per server method. Each creates a fresh
// dispatch object, puts Port and then Host from the session, invokes one member with the session's
// project, user id and password in front of the caller's arguments, copies what comes back into
// the caller's values, tells the user who holds the project when the server says it is locked,
// and lets the object go. A dispatch object that can't be created (or a member the COM layer
// can't invoke) is reported in a box with an OK button; the function then returns false and
// writes no result.
class CServerCall {
public:
    // When true, the functions that honour it don't show the text of a failure (the locked-project
    // message is never silenced).
    bool m_bQuiet = false;

    // The call pattern, for the readers and writers that drive a client class themselves: creates
    // the Client, puts Port and Host, runs fn(client) and returns what it returns; false after a
    // reported ComError, and false after a reported CodePageRefusal (a text holding characters the
    // user did not agree to lose, caught before it was sent).
    template <class Client, class Fn> static bool withClient(Fn&& fn)
    {
        try {
            Client client;
            client.CreateDispatch();
            client.SetPort(session().serverPort);
            client.SetHost(session().serverHost);
            return fn(client);
        } catch (const ComError& error) {
            reportComError(error);
            return false;
        } catch (const CodePageRefusal& refusal) {
            reportCodePageRefusal(refusal);
            return false;
        }
    }

    // Locks.
    void ShowProjectLockedMessage();
    // The locked-project message for a holder already asked about.
    static void tellLockHolder(const QString& userName, const QString& machineName, int lockTime);
    bool GetLockStatus(QString& userName, QString& machineName, int& lockTime, int& result);
    bool LockUserUpdate(int& result);
    bool UnlockUserUpdate(int& result);
    bool UnlockUserUpdateFor(const QString& project, const QString& userId, const QString& password, int& result);
    bool GetLockStatusFor(const QString& project, const QString& userId, const QString& password, QString& userName,
        QString& machineName, int& lockTime, int& result);

    // Projects.
    bool CreateProject(const QString& newProjectId, int& result);
    bool SubmitPlaceholderReport(const QString& project, int& newReportNo, int& result);
    bool ListProjects(QList<ProjectDetailsRecord>& records, int& count);
    bool SetProjectOption(const ProjectDetailsRecord& record, const QString& status, int& result);
    bool DeleteProject(const QString& project, int& result);

    // Accounts.
    bool Login(const QString& project, const QString& userId, const QString& password, int& result);
    bool ListUsers(QList<UserRecord>& records, int& count);
    bool AddUser(const QString& newUserId, const QString& realName, int status, const QString& eMail,
        const QString& newPassword, int& result);
    bool ModifyUserInfo(const QString& userId, const QString& realName, int status, const QString& eMail, int& result);
    bool DeleteUser(const QString& userId, int& result);
    bool ChangeUserPassword(const QString& userId, const QString& newPassword, int& result);
    bool ChangeOwnPassword(const QString& newPassword, int& result);
    bool GenerateNewPassword(const QString& project, const QString& userId, int& result);
    bool GetOptMail(int& mailOption, int& result);
    bool SetOptMail(int mailOption, int& result);

    // Server discovery and project settings. DetectServer hands back no more names than the module
    // delivered. The search blocks for seconds; a window that must go on answering passes a runner,
    // which gets the search (it touches no window and shows nothing, so it may run on any thread)
    // and returns once it has run. What the user is told happens afterwards, on the caller's thread.
    using SearchRunner = std::function<void(const std::function<void()>& search)>;
    bool DetectServer(QStringList& names, int& count, const SearchRunner& runSearch = {});
    bool CustomizeInterface(const UIConfigRecord& record, int& result);
    bool CheckUICfg(int dateStamp, UIConfigRecord& record, int& result);
    bool GetWarningStruct(WarningSettingsRecord& record, int& result);
    bool SetWarningStruct(
        int warnBeforeEnd, int daysBeforeEnd, int warnInactive, int inactiveDays, int warnNotComplete, int& result);
    // The same from a record: each switch letter as its slot's integer.
    bool SetWarningStruct(const WarningSettingsRecord& record, int& result);

    // Reading records.
    bool ListReports(QList<TaskListRecord>& records, int& count);
    bool RecordDetails(int reportNo, TaskListRecord& record, int& result);
    // The project's deleted records, each as its last write left it: the deletion names who made it and
    // when. While m_bQuiet is true, a dispatch object that can't be created is not shown either.
    bool ListDeletedRecords(QList<TaskListRecord>& records, int& count);
    // The texts are written only on success.
    bool ReadReportDetails(int reportNo, QString& rep, QString& res, QString& ver, int& result);

    // Writing records.
    bool SubmitReport(const TaskListRecord& record, const QString& details, int& newReportNo);
    bool ModifyRecord(const TaskListRecord& record, int& result);
    bool SetActivityPlan(
        int reportNo, int plannedStart, int plannedEnd, const QString& duration, short durationType, int& result);
    bool AssignSolver(const TaskListRecord& record, int priority, int& result);
    bool AssignVerifier(const QString& reviewer, int reportNo, int& result);
    bool ModifyCost(int reportNo, const QString& cost);
    bool ModifyReportStatus(int reportNo, const QString& detail, short status, const QString& release, int& result);
    bool ModifyVerifyStatus(int reportNo, const QString& detail, short reviewStatus, int& result);
    bool SetReminder(int reportNo, int reminderTime, int& result);
    bool DeleteReport(int reportNo, int& result);
    bool UndeleteReport(int reportNo, int& result);

    // Importing new tasks: the records go to the server (their count is the list's size) and, on
    // success, are replaced by the server's copies with their new report numbers.
    bool ImportXL(QList<TaskListRecord>& records, const QString& repTemplate, const QString& resTemplate,
        const QString& verTemplate, int& result);
    bool ImportXLToProject(const QString& project, QList<TaskListRecord>& records, const QString& repTemplate,
        const QString& resTemplate, const QString& verTemplate, int& result);

    // Predecessor links.
    bool GetPredecessorList(QList<PredecessorRecord>& records, int& count);
    bool GetPredecessor(int reportNo, PredecessorRecord& record, int& result);
    bool SetPredecessor(int reportNo, const PredecessorRecord& record, int& result);
    bool SetPredecessorList(const QList<PredecessorRecord>& records, int& result);

    // Versions.
    bool GetVersionList(QList<VersionRecord>& records, int& count);
    bool SaveVersion(const QString& versionName, int& result);
    bool CreateVersion(const QString& versionName, const QString& description, int& result);
    bool DeleteVersion(const QString& versionName, int& result);
    bool RetrieveVersion(const QString& versionName, int& result);

    // Attachments. Files other than the link list travel gzip-packed; callers only see plain files.
    bool ReadAttachmentList(int reportNo, QList<AttachmentRecord>& records, int& count, int& result);
    bool ReadAttachment(int reportNo, short type, short index, QString& localFileName, int& result);
    bool AttachFile(int reportNo, short type, const QString& fileName, int& result);
    bool DeleteAttachment(const AttachmentRecord& attachment, int reportNo, int& result);

    // Templates and mail.
    bool ReadTemplates(QString& repTemplate, QString& resTemplate, QString& verTemplate, int& result);
    bool WriteTemplate(const QString& repTemplate, const QString& resTemplate, const QString& verTemplate, int& result);
    bool SendMailRequest(const QString& mailText, int& result);
    bool GetMailTemplate(QChar mailType, QString& mailTemplate, int& result);
    bool SetMailTemplate(QChar mailType, const QString& mailTemplate, int& result);
    bool GetSignature(QString& signature, int& result);
    bool SetSignature(const QString& signature, int& result);

private:
    // kProjectLocked leads to the locked-project message.
    void checkLock(int result);
    // Shows a failure's text through CServerError (show flag 1).
    static void showFailure(int result);
    // A failure that is shown: the locked-project message for kProjectLocked, else the code's text. False.
    bool failShown(int result);
    // As failShown, but the code's text only while m_bQuiet is false. False.
    bool failShownUnlessQuiet(int result);
    bool importRecords(const QString& project, QList<TaskListRecord>& records, const QString& repTemplate,
        const QString& resTemplate, const QString& verTemplate, int& result);
    // A list member of the main interface for the session's project: the lock check, then the
    // records as takeList hands them back (server_call_internal.h).
    template <class R, class Member> bool readList(Member member, QList<R>& records, int& count);
};

} // namespace dravik
