/*
 * Stores a new project on the server in separate steps: the project itself, then its calendar,
 * managers, tasks, risks and details. Texts can first be gathered for a code page check, each with
 * a way to take the user to its field. The steps that keep state remember what is done, so the
 * same object can be run again after a failure without repeating it. Creating the project stops at
 * the first refusal, while the later steps report a refusal and still return true; those that
 * write reserved records return false when there is no server object.
 */
#include "wizard/new_project_saves.h"

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/server/initial_password.h"
#include "core/server/ombrix7_client.h"
#include "core/model/project_info_record.h"
#include "core/prompt.h"
#include "core/model/risk_record.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"
#include "core/session.h"
#include "wizard/task_templates.h"
#include "wizard/ui_config_file.h"

#include <utility>

namespace dravik::wizard {

namespace {

constexpr int kCalendarRecord = 100001;
constexpr int kResourceRecord = 100002;
constexpr int kProjectInfoRecord = 100004;
constexpr int kRiskRecord = 100005;
constexpr int kProjectManagerType = 9;

void information(const QString& text)
{
    showMessage(text, PromptIcon::Information);
}

QString serverText(int result)
{
    return CServerError::message(result);
}

// The session's current project for the calls that address it, put back on every way out.
class CurrentProjectScope {
public:
    // The old project is copied in the initializer list, before the body overwrites it. The
    // session is held by reference and must outlive the scope.
    CurrentProjectScope(Session& session, const QString& project)
        : m_session(session)
        , m_previous(session.project)
    {
        m_session.project = project;
    }
    ~CurrentProjectScope() { m_session.project = m_previous; }

private:
    Session& m_session;
    QString m_previous;
};

// Writes the first text of a reserved record of the new project; nullopt without a server object.
std::optional<int> writeRecord(const QString& projectId, int record, const QString& text, const Session& session)
{
    // Stays empty unless the call below runs, which lets callers tell a missing server object from
    // a result code the server gave. The lambda's own true says only that the call was made, not
    // that the server accepted it.
    std::optional<int> result;
    CServerCall::withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.WriteReportInfo(
            projectId, session.userId, session.password, record, text, QStringLiteral(" "), QStringLiteral(" "), 1);
        return true;
    });
    return result;
}

// Takes the user to that row, when the page said how.
CodePageCheck::ShowField showAt(const ShowRow& showRow, int index)
{
    // An empty showRow gives an empty ShowField. Otherwise the lambda holds its own copy of
    // showRow, so it can be called after the caller's reference is gone.
    if (!showRow)
        return {};
    return [showRow, index] { showRow(index); };
}

} // namespace

// Picks up where an earlier run stopped: each finished step sets its flag or counter, and a
// refusal returns before that. If the interface is refused, the next run skips creating the
// project and writing the template and starts with the interface. The flags don't record the
// project's id, so one object must be used for one project only.
bool ProjectCreationSave::run(const QString& projectId, const QString& configPath, Session& session)
{
    // Read before the first server call, so a missing configuration file leaves nothing half
    // created on the server.
    const auto config = readUiConfigFile(configPath);
    if (!config) {
        information(QStringLiteral("Could not find configurations file, make sure the application is installed "
                                   "correctly and the file 'Project ManagementCfgUI.cfg' exists in the same "
                                   "directory as the executable."));
        return false;
    }
    const auto refused = [](int result) {
        information(QStringLiteral("Could not add a new project into the server.\n") + serverText(result));
        return false;
    };
    CServerCall call;
    call.m_bQuiet = true;
    int result = 0;
    if (!m_created) {
        if (!call.CreateProject(projectId, result))
            return refused(result);
        m_created = true;
    }
    {
        // The two calls in this block are given no project id and work on the session's current
        // project. The calls after it name the project themselves, so the old one is put back
        // first.
        CurrentProjectScope scope(session, projectId);
        if (!m_templates) {
            result = 0;
            call.WriteTemplate(
                QStringLiteral("Report Template"), QStringLiteral("Change Task Status Information"), QString(), result);
            // This call is judged by its result code alone; for the other calls here the returned
            // bool decides.
            if (result != kServerOk)
                return refused(result);
            m_templates = true;
        }
        if (!m_interface) {
            result = 0;
            if (!call.CustomizeInterface(*config, result))
                return refused(result);
            m_interface = true;
        }
    }
    // The counter goes up only after a success. If the third request is refused it stays at 2, and
    // the next run asks for the third again rather than starting over.
    while (m_placeholders < kReservedRecords) {
        int number = 0;
        result = 0;
        if (!call.SubmitPlaceholderReport(projectId, number, result))
            return refused(result);
        ++m_placeholders;
    }
    return true;
}

void addCalendarTexts(CodePageCheck& check, const QString& calendarText, CodePageCheck::ShowField showCalendar)
{
    check.add(QStringLiteral("Calendar"), calendarText, std::move(showCalendar));
}

// Describes what is already on the server after a run that may have stopped halfway; empty while
// the project isn't created.
QString ProjectCreationSave::stored(const QString& projectId) const
{
    if (!m_created)
        return QString();
    QStringList parts;
    if (m_templates)
        parts << QStringLiteral("its report template");
    if (m_interface)
        parts << QStringLiteral("its interface configuration");
    // Added even at 0, so takeLast() below has an entry to take. A project "P" with nothing more
    // reads: the project "P" with 0 of its reserved records, the total standing after "of its".
    // With the template stored too, the two parts are joined by "and".
    parts << QStringLiteral("%1 of its %2 reserved records").arg(m_placeholders).arg(kReservedRecords);
    const QString last = parts.takeLast();
    return QStringLiteral("the project \"%1\" with ").arg(projectId)
        + (parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last);
}

// False means only that there was no server object. A refusal is shown and still gives true, so
// the caller can't tell it from success.
bool saveCalendar(const QString& projectId, const QString& calendarText, const Session& session)
{
    if (projectId.isEmpty())
        return true;
    const auto result = writeRecord(projectId, kCalendarRecord, calendarText, session);
    if (!result)
        return false;
    if (*result != kServerOk)
        information(QStringLiteral("The calendar could not be added.\n"));
    return true;
}

// A cost of 250 is stored as "250.000 /d".
CResourceRecord managerResource(const NewManager& m)
{
    return CResourceRecord{ m.userId, m.name, QStringLiteral("Project Manager"), QStringLiteral("1 u/d"),
        QString::asprintf("%.3f /d", m.costPerDay), m.eMail, true, false };
}

void ManagersSave::addTexts(CodePageCheck& check, const QList<NewManager>& managers, const ShowRow& showManager)
{
    // The index given to showAt is the manager's place in the list, so all three fields lead to
    // the same row.
    for (int i = 0; i < managers.size(); ++i) {
        const NewManager& m = managers[i];
        const QString where = QStringLiteral("Project Manager \"%1\", ").arg(m.userId);
        check.add(where + QStringLiteral("User ID"), m.userId, showAt(showManager, i));
        check.add(where + QStringLiteral("Name"), m.name, showAt(showManager, i));
        check.add(where + QStringLiteral("E-mail"), m.eMail, showAt(showManager, i));
    }
}

// Adds the accounts, then writes the resource record from the accepted managers. Refusals are
// collected and shown in one message at the end, so one bad account doesn't stop those after it.
bool ManagersSave::run(const QString& projectId, const QList<NewManager>& managers, const Session& session)
{
    if (managers.isEmpty() || projectId.isEmpty())
        return true;
    QString errors;
    const bool made = CServerCall::withClient<IOmbrix7>([&](IOmbrix7& c) {
        for (const NewManager& m : managers) {
            // Accepted ids are skipped on a later run and also within this one: after "Ann" is
            // accepted, "ann" further down the list is passed over. A refused id isn't remembered
            // and is tried again next time.
            if (m.userId.isEmpty() || m_accepted.contains(m.userId, Qt::CaseInsensitive))
                continue;
            // The account gets no real name: the name stays the resource's, in the resource record.
            const int result = c.AddUser(projectId, session.userId, session.password, QString(), m.userId,
                kProjectManagerType, m.eMail, makeInitialPassword());
            if (result == kServerOk) {
                m_accepted << m.userId;
                m_acceptedManagers << m;
            } else {
                errors += QStringLiteral("Could not add user '%1'.\n").arg(m.userId) + serverText(result)
                    + QLatin1Char('\n');
            }
        }
        return true;
    });
    if (!made)
        return false;
    // Built from the managers accepted in all runs so far, not just this one, because the record
    // is written as a whole and would otherwise lose the earlier ones. Refused managers don't
    // appear in it.
    QList<CResourceRecord> resources;
    for (const NewManager& m : m_acceptedManagers)
        resources << managerResource(m);
    const auto result = writeRecord(projectId, kResourceRecord, formatResourceText(resources), session);
    if (!result)
        return false;
    if (*result != kServerOk)
        errors += QStringLiteral("The project's resources could not be stored.\n") + serverText(*result);
    if (!errors.isEmpty())
        information(errors);
    return true;
}

void addTaskTemplateTexts(CodePageCheck& check, const QList<TaskPreviewRow>& rows, const ShowRow& showTask)
{
    // The names as the records carry them, one record for each row; the time stamps play no part in them.
    const QList<TaskListRecord> records = buildTaskRecords(rows, QDateTime());
    for (int i = 0; i < records.size(); ++i)
        check.add(
            QStringLiteral("Task %1, Task Name").arg(records[i].taskNumber), records[i].name, showAt(showTask, i));
}

// Returns true on every path: a failure is shown to the user but doesn't hold up the caller.
bool saveTaskTemplate(const QString& projectId, const QList<TaskPreviewRow>& rows, const QDateTime& now)
{
    if (projectId.isEmpty() || rows.isEmpty())
        return true;
    // Checked for all rows before anything is sent, so one row that can't be stored keeps the
    // whole list back. The same now is used here and for the records, so the check sees the time
    // stamps that would be sent.
    if (const std::optional<QString> unstorable = unstorableRow(rows, now)) {
        showMessage(QStringLiteral("Could not add project task template.\n") + *unstorable, PromptIcon::None);
        return true;
    }
    QList<TaskListRecord> records = buildTaskRecords(rows, now);
    int result = 0;
    CServerCall().ImportXLToProject(projectId, records, QString(), QString(), QString(), result);
    if (result != kServerOk)
        showMessage(QStringLiteral("Could not add project task template.\n") + serverText(result), PromptIcon::None);
    return true;
}

const QString RisksSave::kCannotStoreRisk = QStringLiteral(
    "The risk database could not be added.\nRisk %1, '%2': %3\nRemove the risk, add it again without that text "
    "and click Finish again.");

// To be called before run(). It returns false only for a risk that can't be stored, naming the
// first one reported; the other texts are merely added to check for the caller to judge. Once the
// risks are written they are left out, while the project details are added each time because run()
// sends them each time.
bool RisksSave::check(CodePageCheck& check, const QList<CRiskRecord>& risks, const CProjectInfo& info,
    const ShowRow& showRisk, const ShowProjectInfoField& showInfoField) const
{
    // An imported risk can hold what the risk database's readers take for its separators or tags;
    // it is named, and nothing is sent.
    if (!m_risksWritten) {
        if (const auto bad = riskDatabaseFault(risks)) {
            const CRiskRecord& risk = risks[bad->index];
            // The name and the fault go in through one arg() call, so a "%3" inside a risk's name
            // stays as it is and isn't replaced by the fault's message.
            information(kCannotStoreRisk.arg(risk.id).arg(risk.name, bad->fault.message()));
            return false;
        }
        addRiskTexts(check, risks, showRisk);
    }
    addProjectInfoTexts(check, info, showInfoField);
    return true;
}

bool RisksSave::run(
    const QString& projectId, const QList<CRiskRecord>& risks, const CProjectInfo& info, const Session& session)
{
    if (!m_risksWritten && !projectId.isEmpty() && !risks.isEmpty()) {
        // A copy, so the caller's risks keep their state while the new project starts with none of
        // them marked as occurred.
        QList<CRiskRecord> fresh = risks;
        for (CRiskRecord& r : fresh) {
            r.occurred = false;
            r.occurrences = 0;
        }
        const auto result = writeRecord(projectId, kRiskRecord, formatRiskDatabase(fresh), session);
        if (!result)
            return false;
        if (*result != kServerOk)
            information(QStringLiteral("The risk database could not be added.\n"));
        // Set once the server has answered, even with a refusal, so a later run doesn't send the
        // risks or show that message again. Without a server object the return above leaves it
        // unset and the risks are sent next time.
        m_risksWritten = true;
    }
    const auto result = writeRecord(
        projectId, kProjectInfoRecord, ProjectInfoText::format(info, ProjectInfoText::kWizardBlockCount), session);
    if (!result)
        return false;
    if (*result != kServerOk)
        information(QStringLiteral("The project details could not be stored.\n"));
    return true;
}

} // namespace dravik::wizard
