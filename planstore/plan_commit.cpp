#include "planstore/plan_commit.h"

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/model/project_info_record.h"
#include "core/prompt.h"
#include "core/server/record_last_saved.h"
#include "core/server/server_call.h"
#include "core/server/server_call_wait.h"
#include "core/server/server_error.h"
#include "core/model/open_project.h"
#include "core/session.h"
#include "core/text/tagged_text.h"
#include "core/model/task_list_helper.h"
#include "planstore/task_saved_fields.h"
#include "planstore/commit_failure_log.h"
#include "planstore/commit_progress.h"
#include "core/model/plan_rights.h"
#include "core/model/resource_cost.h"
#include "core/model/work_calendar.h"
#include "core/model/schedule_upkeep.h"
#include "planstore/deleted_there.h"
#include "planstore/outline_fit.h"
#include "planstore/relation_merge.h"
#include "planstore/task_fields.h"
#include "planstore/task_merge.h"
#include "planstore/task_record_packer.h"
#include "planstore/task_records.h"
#include "serverapi/wire/result_codes.h"
#include "planstore/plan_loader.h"
#include "planstore/plan_references.h"
#include "planstore/plan_server.h"
#include "planstore/plan_update_lock.h"
#include "planstore/server_call_plan_server.h"

#include <QLocale>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <variant>

namespace dravik {

namespace {

// Report numbers of task records: the ten below are the project's reserved records.
constexpr int kFirstTaskReport = 100011;
constexpr int kLastReport = 999999;
// Each stage heading moves the bar by this much.
constexpr int kStageSteps = 5;
// The fixed part of the bar's range (seven stage headings), to which each task adds two steps and each
// queued deletion one.
constexpr int kFixedSteps = 35;

bool isTaskReport(int reportNo)
{
    return reportNo >= kFirstTaskReport && reportNo <= kLastReport;
}

bool isNewTask(const CTaskRecord& task)
{
    return task.m_nReportNo <= 0;
}

bool isSummaryRecord(const TaskListRecord& record)
{
    return record.summary.compare(QLatin1String("summary"), Qt::CaseInsensitive) == 0;
}

QDateTime fromRecordTime(qint32 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds);
}

// The texts as the wire carries them: a character the server can't keep arrives as '?', so a text
// that differs only there is not a change.
bool sameText(const QString& a, const QString& b)
{
    return a == b || storedForm(a) == storedForm(b);
}

QString resourceIds(const std::vector<TaskResourceAssignment>& assignments)
{
    QString ids;
    for (const TaskResourceAssignment& a : assignments)
        ids += a.m_strResourceId + QLatin1Char(',');
    return ids;
}

// Whether two values of a field are one once the server has them: a text the server can't keep arrives
// with '?' in place of what it could not carry.
bool sameStored(const RecordValue& a, const RecordValue& b)
{
    if (std::holds_alternative<QString>(a) && std::holds_alternative<QString>(b))
        return sameText(std::get<QString>(a), std::get<QString>(b));
    return a == b;
}

// The print of a packed record once the server has it: texts as the wire carries them, the reminder
// in the user's slot.
std::size_t storedPrint(const TaskListRecord& packed, int userRole)
{
    const int slot = reminderSlotOf(userRole);
    TaskListRecord r = packed;
    for (const TaskField& field : taskFields()) {
        RecordValue value = field.inRecord(packed, kPackedReminderSlot);
        if (std::holds_alternative<QString>(value))
            value = storedForm(std::get<QString>(value));
        field.intoRecord(r, value, slot);
    }
    return recordPrint(r, userRole);
}

static_assert(int(TaskFieldChange::Record) == CPlanCommit::kRecordChanged
    && int(TaskFieldChange::Reminder) == CPlanCommit::kReminderChanged
    && int(TaskFieldChange::Owner) == CPlanCommit::kOwnerChanged
    && int(TaskFieldChange::Reviewer) == CPlanCommit::kReviewerChanged);

// The change bits of a packed record P against its server record S. P takes the server's status
// and review status first: the plan never changes them.
int bitsAgainst(TaskListRecord& p, const TaskListRecord& s, int userRole)
{
    p.status = s.status;
    p.reviewStatus = s.reviewStatus;

    const int slot = reminderSlotOf(userRole);
    int bits = 0;
    for (const TaskField& field : taskFields()) {
        // A user type that keeps no reminder never sets one.
        if (field.change == TaskFieldChange::None || (field.change == TaskFieldChange::Reminder && slot < 0))
            continue;
        if (!sameStored(field.inRecord(p, kPackedReminderSlot), field.inRecord(s, slot)))
            bits |= int(field.change);
    }
    // An owner cleared is a rewrite; an owner kept is rewritten when the server's date is older.
    if (bits & CPlanCommit::kOwnerChanged) {
        if (p.owner.isEmpty())
            bits |= CPlanCommit::kRecordChanged;
    } else if (s.firstTime < p.firstTime) {
        bits |= CPlanCommit::kRecordChanged;
    }
    return bits;
}

// A save that has asked this many times, each time to find the tasks changed again on the server, stops.
constexpr int kMostMerges = 20;

// At most this many tasks are named in the question; the rest are counted.
constexpr int kNamedTasks = 15;

// Once a task's calls all went through, the server holds what the task holds: that becomes the
// value as loaded, so a later edit (a change back included) is told apart from an untouched value.
void refreshLoadedValues(CTaskRecord& task)
{
    task.m_strLoadedOwner = task.m_strOwner;
    task.m_strLoadedReviewer = task.m_strReviewer;
    task.m_tLoadedStart = task.m_tPlannedStart;
    task.m_tLoadedEnd = task.m_tPlannedEnd;
    task.m_strLoadedDays = task.m_strPlannedDays;
}

// The fields that place a task in time.
SavedFieldSet scheduleFields()
{
    SavedFieldSet fields;
    for (SavedField f : { SavedField::PlannedDays, SavedField::PlannedStart, SavedField::PlannedEnd })
        fields.set(indexOf(f));
    return fields;
}

// The fields a task drops on becoming a summary: its span and cost roll up from its children, and it
// has no owner.
SavedFieldSet droppedBySummary()
{
    SavedFieldSet fields = CTaskMerge::rolledUpFields();
    fields.set(indexOf(SavedField::Owner));
    return fields;
}

// One true conflict of a save: a task both sides changed (fields, resources), a task this session
// changed that another deleted, or one it deleted that another changed.
struct Conflict {
    enum Kind {
        kChanged,
        kDeletedThere,
        kDeletedHere
    };
    Kind kind = kChanged;
    qsizetype pos = -1; // in the plan; -1 for a task this session deleted
    int reportNo = 0;
    SavedFieldSet fields; // the fields asked about
    CTaskRecord task; // the task as this session holds it, for a deleted one
    CTaskRecord serverTask; // the server's record as a load gives it
    const TaskListRecord* server = nullptr; // none for a task deleted there
    QStringList resources; // the resources both sides changed
    QString outline; // what another session did to the task's place in the outline
    SavedFieldSet outlineFields; // with outline: all that this session changed of the task
    bool outlineLinks = false; // with outline: this session changed the task's links
    bool outlineResources = false; // ... or its resources
    QString outlineHere; // what this session did to the task's place, against what the other session did
    int theirLevel = -1; // both sessions moved the task: the level the server holds
    bool summaryHere = false; // this session made the task a summary, which the other session changed
    bool linksThere = false; // with summaryHere: the other session changed the task's links
    bool resourcesThere = false; // ... or its resources
    // Another session made the task a summary: this session's version of it, and the levels here of the
    // tasks moved under it.
    std::optional<CTaskRecord> keptHere;
    std::vector<std::pair<qsizetype, int>> levelsHere;
    std::vector<TaskResourceAssignment> theirs; // the server's resources of the task
    bool linksChanged = false;
    bool resourcesChanged = false;
    // A task deleted there: who deleted it and when, the links this session made to it, and what the
    // answers do to the links to it and to its place in the outline.
    QString deletedBy;
    QStringList linkedHere;
    QStringList consequences;
};

// The report numbers of the stored predecessors.
PredecessorReports reportsOf(const CTaskListHelper& helper, const TaskPredecessors& preds)
{
    PredecessorReports reports = helper.GetPredecessorReportNumbers(preds);
    for (int& r : reports)
        if (!isTaskReport(r))
            r = 0;
    return reports;
}

bool samePredecessors(const PredecessorReports& a, const PredecessorReports& b)
{
    const auto holds
        = [](const PredecessorReports& set, int r) { return std::find(set.begin(), set.end(), r) != set.end(); };
    return std::all_of(a.begin(), a.end(), [&](int r) { return r == 0 || holds(b, r); })
        && std::all_of(b.begin(), b.end(), [&](int r) { return r == 0 || holds(a, r); });
}

// The owner's flag follows the task's owner, and a task with an owner has its owner among its
// resources, as a load gives them.
void ownedBy(std::vector<TaskResourceAssignment>& list, const QString& owner)
{
    bool assigned = false;
    for (TaskResourceAssignment& a : list) {
        a.m_bOwner = !owner.isEmpty() && a.m_strResourceId == owner;
        assigned = assigned || a.m_bOwner;
    }
    if (!owner.isEmpty() && !assigned)
        list.insert(list.begin(), TaskResourceAssignment{ owner, 1, 0.0, true });
}

QString conflictLines(const Conflict& c, const CTaskRecord& task)
{
    const auto describeFields = [](const CTaskRecord& t, SavedFieldSet fields) {
        QStringList values;
        for (const TaskField& field : taskFields())
            if (fields.test(indexOf(field.field)))
                values.append(field.show(field, t));
        return values;
    };
    // The task's name heads its lines unless a side changed it: then both names are told below.
    const bool renamed = c.fields.test(indexOf(SavedField::Name));
    QString line = renamed ? QStringLiteral("Task %1").arg(task.m_nTaskNo)
                           : QStringLiteral("Task %1 \"%2\"").arg(task.m_nTaskNo).arg(task.m_strName);
    if (c.server) {
        if (const QString saved = lastSavedText(*c.server); !saved.isEmpty())
            line += QStringLiteral(", ") + saved;
    } else {
        line += QStringLiteral(", ")
            + (c.deletedBy.isEmpty() ? QStringLiteral("deleted by another session") : c.deletedBy);
    }
    QStringList yours;
    QStringList theirs;
    switch (c.kind) {
    case Conflict::kChanged:
        yours = describeFields(task, c.fields);
        theirs = describeFields(c.serverTask, c.fields);
        for (const QString& id : c.resources) {
            yours.append(RelationMerge::describe(task.m_assignments, id));
            theirs.append(RelationMerge::describe(c.theirs, id));
        }
        if (c.outlineLinks)
            yours.append(QStringLiteral("predecessors changed"));
        if (c.outlineResources)
            yours.append(QStringLiteral("resources changed"));
        if (!c.outlineHere.isEmpty())
            yours.append(c.outlineHere);
        if (c.linksThere)
            theirs.append(QStringLiteral("predecessors changed"));
        if (c.resourcesThere)
            theirs.append(QStringLiteral("resources changed"));
        if (!c.outline.isEmpty())
            theirs.append(c.outline);
        break;
    case Conflict::kDeletedThere:
        yours = describeFields(task, c.fields);
        if (c.linksChanged)
            yours.append(QStringLiteral("predecessors changed"));
        if (c.resourcesChanged)
            yours.append(QStringLiteral("resources changed"));
        yours += c.linkedHere;
        theirs.append(QStringLiteral("deleted"));
        break;
    case Conflict::kDeletedHere:
        yours.append(QStringLiteral("deleted"));
        theirs = describeFields(c.serverTask, c.fields);
        if (theirs.isEmpty())
            theirs.append(QStringLiteral("changed"));
        break;
    }
    line += QStringLiteral("\n    yours: %1\n    theirs: %2\n")
                .arg(yours.join(QStringLiteral(", ")), theirs.join(QStringLiteral(", ")));
    for (const QString& consequence : c.consequences)
        line += QStringLiteral("    ") + consequence + QLatin1Char('\n');
    return line;
}

// Which task is a summary follows the outline; a task that becomes one drops what a summary cannot
// carry: its owner, links and resources.
void markSummaries(CTaskList& list)
{
    const qsizetype n = list.count();
    for (qsizetype pos = 0; pos < n; ++pos) {
        const bool summary = pos + 1 < n && list.at(pos + 1).m_nLevel > list.at(pos).m_nLevel;
        if (summary == list.at(pos).m_bSummary)
            continue;
        const CTaskList::TaskEdit edit = list.edit(pos);
        edit->m_bSummary = summary;
        if (summary) {
            edit->m_strOwner.clear();
            edit->m_assignments.clear();
            edit->m_preds = TaskPredecessors();
        }
    }
}

} // namespace

CPlanCommit::CPlanCommit(COpenProject& project, const Session& session)
    : m_project(project)
    , m_session(session)
    , m_ownServer(std::make_unique<ServerCallPlanServer>())
    , m_server(*m_ownServer)
    , m_list(project.taskList())
    , m_now([] { return QDateTime::currentDateTime(); })
{
}

CPlanCommit::CPlanCommit(COpenProject& project, const Session& session, PlanServer& server)
    : m_project(project)
    , m_session(session)
    , m_server(server)
    , m_list(project.taskList())
    , m_now([] { return QDateTime::currentDateTime(); })
{
}

CPlanCommit::~CPlanCommit() = default;

void CPlanCommit::setServerRecords(QList<TaskListRecord> records)
{
    m_serverPlan.setRecords(std::move(records));
}

const TaskListRecord* CPlanCommit::FindServerRecord(int reportNo) const
{
    return m_serverPlan.findRecord(reportNo);
}

CPlanCommit::Outcome CPlanCommit::run()
{
    // One Cancel of the waiting window stops the rest of the save's calls too; each one left is told
    // as not saved, and the plan stays modified.
    const ServerCallBatch calls;
    m_failures.clear();
    m_changes = PlanCommitChanges{};
    if (!planChangeAllowed(m_session, m_project)) {
        showMessage(QStringLiteral("You are not allowed to change the plan of this project."), PromptIcon::Information);
        return Outcome::Refused;
    }
    // Checking, reading and merging a large plan takes seconds: the progress shows before them, and
    // steps out of the way of every box the save shows.
    const PromptAside aside = progressAside(m_progress);
    const ProgressClosing closing(m_progress);
    if (m_progress)
        m_progress->start(static_cast<int>(kFixedSteps + 2 * m_list.count() + m_project.deletedReports().size()),
            QStringLiteral("Saving Plan"), QStringLiteral("Please wait while your plan is saved"),
            QStringLiteral("Saving Plan"));
    if (!confirmStorableTexts())
        return Outcome::Declined;
    m_baseline = m_project.baselineSaved();

    // The writes below carry what the merge decided on the read before them, and no other user's
    // write comes between the two: the project's update lock is held from that read to the last
    // write. A merge that asked the user decided on a read older than the answer, and let the lock go
    // while the question was open: the plan is read and merged again, and only what changed on the
    // server since is asked about.
    PlanUpdateLock lock(m_server);
    m_lock = &lock;
    const auto forgetLock = qScopeGuard([this] { m_lock = nullptr; });
    for (int round = 0;; ++round) {
        if (round == kMostMerges) {
            showMessage(QStringLiteral("The plan was not saved: other sessions kept saving the tasks you changed "
                                       "while you were asked about them.\nYour changes are kept; save again."),
                PromptIcon::Warning);
            return Outcome::Stopped;
        }
        int result = 0;
        if (!lock.take(result)) {
            if (result == kProjectLocked)
                return refusedByLock();
            showMessage(QStringLiteral("The plan could not be saved.\nThe server '%1' did not let this session "
                                       "update the project, error returned is '%2'")
                            .arg(m_session.serverHost)
                            .arg(result),
                PromptIcon::Warning);
            return Outcome::Stopped;
        }
        status(QStringLiteral("Reading the plan from the server"));
        if (!readServerPlan())
            return Outcome::Stopped;
        m_asked = false;
        status(QStringLiteral("Merging your changes with the plan on the server"));
        settleChangesElsewhere();
        if (!m_asked)
            break;
    }
    PlanReferences(m_list, m_project.workCalendar()).keepToServerResources(m_server, m_serverPlan.assignments());
    if (const QString unstorable = CTaskRecordPacker::refusal(m_list); !unstorable.isEmpty()) {
        showMessage(unstorable + QStringLiteral(" The plan was not saved."), PromptIcon::Warning);
        return Outcome::Stopped;
    }

    CommitFailureLog log;
    m_log = &log;
    if (m_progress) {
        const auto range = kFixedSteps + 2 * m_list.count() + m_project.deletedReports().size();
        m_progress->start(static_cast<int>(range), QStringLiteral("Saving Plan"),
            QStringLiteral("Please wait while your plan is saved"), QStringLiteral("Saving Plan"));
    }

    int newTaskCount = 0;
    computeTotals(newTaskCount);
    if (newTaskCount > 0 && !createNewTasks(newTaskCount)) {
        m_log = nullptr;
        log.uninstall();
        if (m_progress)
            m_progress->finish();
        showMessage(QStringLiteral("Memory cannot be allocated to commit tasks"), PromptIcon::Error);
        return Outcome::Stopped;
    }

    status(QStringLiteral("Saving modified tasks"));
    step(kStageSteps);
    if (m_baseline)
        collectResourceChanges();

    uploadTasks();
    saveAssignments();

    status(QStringLiteral("Saving Predecessor information"));
    step(kStageSteps);
    savePredecessorLinks();

    status(QStringLiteral("Saving deleted tasks"));
    step(kStageSteps);
    deleteQueuedRecords();
    // Last: the project information is a record of its own, which its writer merges and locks itself.
    saveProjectInformation();

    if (m_progress)
        m_progress->finish();
    m_log = nullptr;
    log.uninstall();

    m_failures = log.failures();
    // Read while the lock still keeps other users' writes out: a plan read half way would show less
    // than the server holds.
    if (log.isEmpty() && m_reloadAfter)
        reloadPlan();
    lock.release();

    if (m_baseline && m_riskStep && !m_changes.isEmpty())
        m_riskStep->run(m_changes);
    const QStringList dropped = droppedLinkLines();
    m_droppedLinks.clear();
    // The windows whose dates follow the calendar hear of the one the plan took from the server.
    if (m_calendarTaken)
        m_project.announceCalendarChanged();
    m_serverPlan.clear();
    m_restore.clear();
    m_reloadAfter = false;
    m_otherSaved = m_outlineTaken = m_calendarTaken = false;
    if (!dropped.isEmpty()) {
        // Kept what fits, told what did not: a save that dropped a link the user made is no success.
        m_failures += dropped;
        showMessage(QStringLiteral("The plan was saved, but not every predecessor link could be kept: a task has at "
                                   "most %1 predecessors, and with the links another session saved these tasks would "
                                   "have more.\n\n%2")
                        .arg(TaskPredecessors::kSlots)
                        .arg(dropped.join(QLatin1Char('\n'))),
            PromptIcon::Warning);
    }
    if (!log.isEmpty()) {
        showMessage(log.summary(), PromptIcon::Warning);
        return Outcome::Incomplete;
    }
    return dropped.isEmpty() ? Outcome::Saved : Outcome::Incomplete;
}

bool CPlanCommit::confirmStorableTexts()
{
    CodePageCheck check;
    for (const CTaskRecord& task : m_list) {
        const QString where = describe(task) + QStringLiteral(", ");
        check.add(where + QStringLiteral("Task Name"), task.m_strName);
        check.add(where + QStringLiteral("Owner"), task.m_strOwner);
        check.add(where + QStringLiteral("Reviewer"), task.m_strReviewer);
    }
    if (m_project.projectInfo().modified)
        addProjectInfoTexts(check, m_project.projectInfo());
    const std::optional<CodePageConsent> consent = check.ask();
    if (!consent)
        return false;
    const CodePageConsentScope agreed(*consent);
    if (check.isEmpty())
        return true;
    // The grid and the sheet show what the server keeps from now on, so the next save asks nothing.
    for (qsizetype i = 0; i < m_list.count(); ++i) {
        const CTaskRecord& task = m_list.at(i);
        if (storedForm(task.m_strName) == task.m_strName && storedForm(task.m_strOwner) == task.m_strOwner
            && storedForm(task.m_strReviewer) == task.m_strReviewer)
            continue;
        CTaskList::TaskEdit edit = m_list.edit(i);
        edit->m_strName = storedForm(edit->m_strName);
        edit->m_strOwner = storedForm(edit->m_strOwner);
        edit->m_strReviewer = storedForm(edit->m_strReviewer);
    }
    keepStoredForm(m_project.projectInfo());
    return true;
}

bool CPlanCommit::readServerPlan()
{
    QList<TaskListRecord> records;
    int count = 0;
    if (!m_server.ListReports(records, count)) {
        // The call has told the user who holds a locked project; anything else is said here.
        if (count != kProjectLocked)
            showMessage(QStringLiteral("The plan could not be saved.\nCould not get data from the server '%1', error "
                                       "returned is '%2'")
                            .arg(m_session.serverHost)
                            .arg(count),
                PromptIcon::Warning);
        return false;
    }
    if (!FilterTaskRecords(records))
        records.clear();
    setServerRecords(std::move(records));
    m_serverPlan.setRecordsRead(true);

    // The links and the resources as the server holds them now, so that what another session did
    // to them stays.
    QList<PredecessorRecord> links;
    int linkCount = 0;
    if (!m_server.GetPredecessorList(links, linkCount, false)) {
        if (linkCount != kProjectLocked)
            showMessage(QStringLiteral("The plan could not be saved.\nCould not get the predecessor links from the "
                                       "server '%1', error returned is '%2'")
                            .arg(m_session.serverHost)
                            .arg(linkCount),
                PromptIcon::Warning);
        return false;
    }
    m_serverPlan.setLinks(std::move(links));

    int result = kServerOk;
    QList<AssignmentEntry> assignments = m_server.GetResourceAssignments(&result);
    if (CServerError::isNoConnection(result)) {
        showMessage(QStringLiteral("The plan could not be saved.\nCould not get the resource assignments from the "
                                   "server '%1', error returned is '%2'")
                        .arg(m_session.serverHost)
                        .arg(result),
            PromptIcon::Warning);
        return false;
    }
    // A record the server refused is no list of assignments: this plan's own are written as they are.
    m_serverPlan.setAssignments(std::move(assignments), result == kServerOk);
    return true;
}

CPlanCommit::Outcome CPlanCommit::refusedByLock()
{
    QString holder;
    QString machine;
    int since = 0;
    int result = 0;
    QString who = QStringLiteral("Another user is updating the project");
    if (m_server.GetLockStatus(holder, machine, since, result) && !holder.trimmed().isEmpty()) {
        const QString when = QLocale::c().toString(
            QDateTime::fromSecsSinceEpoch(since, Qt::LocalTime), QStringLiteral("HH:mm - ddd dd, yyyy"));
        who = QStringLiteral("The project is being updated by user '%1' from the PC - '%2', since %3")
                  .arg(holder.trimmed(), machine.trimmed(), when);
    }
    showMessage(QStringLiteral("The plan was not saved.\n%1.\n\nYour changes are kept: save the plan again once "
                               "the update is done.")
                    .arg(who),
        PromptIcon::Information);
    return Outcome::Locked;
}

void CPlanCommit::settleChangesElsewhere()
{
    const CTaskMerge merge(m_session.userRole, m_session.userId);
    CTaskListHelper helper(m_list);
    QList<Conflict> conflicts;
    std::vector<qsizetype> rollUp;
    // Tasks whose dates or duration came from the server: their successors follow them.
    std::vector<qsizetype> datesTaken;
    const auto takesDates = [&](qsizetype pos, SavedFieldSet fields) {
        if (!m_list.at(pos).m_bSummary && (fields & scheduleFields()).any())
            datesTaken.push_back(pos);
    };
    std::vector<qsizetype> goneThere;
    // Tasks whose cost both sides moved, by their dates, cost or resources.
    std::vector<qsizetype> recostAt;
    // Dates this plan's schedule gave a task after its predecessors moved are not this session's own
    // change: they are worked out again on the merged plan, so they neither win over the other
    // session's nor are asked about, and a task the other session deleted does not come back for them.
    std::vector<bool> scheduledHere(static_cast<std::size_t>(m_list.count()));
    {
        const CScheduleUpkeep upkeep(m_list, m_project.workCalendar());
        for (qsizetype pos = 0; pos < m_list.count(); ++pos)
            scheduledHere[static_cast<std::size_t>(pos)] = upkeep.followsPredecessors(pos);
    }
    const auto ownChanges = [&](const CTaskRecord& task, qsizetype pos) {
        SavedFieldSet fields = CTaskMerge::changedHere(task);
        if (pos < qsizetype(scheduledHere.size()) && scheduledHere[static_cast<std::size_t>(pos)])
            fields.reset(indexOf(SavedField::PlannedStart)).reset(indexOf(SavedField::PlannedEnd));
        return fields;
    };
    const QHash<qsizetype, OutlineChange> outline = takeOtherOutline();
    DeletedThere deletedThere(m_list);
    QSet<int> inPlan;
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        if (isNewTask(task))
            continue;
        inPlan.insert(task.m_nReportNo);
        // Before any value is taken: an owner taken from the server brings its resource line along.
        const bool resourcesHere = !RelationMerge::alike(task.m_assignments, task.m_loadedAssignments);
        if (!samePredecessors(m_serverPlan.predecessorsOf(task.m_nReportNo), task.m_loadedPredReports))
            m_otherSaved = true;
        const TaskListRecord* server = FindServerRecord(task.m_nReportNo);
        if (!server) {
            if (!m_serverPlan.recordsRead() || !isTaskReport(task.m_nReportNo))
                continue;
            // Deleted by another session since: what this session changed of it is asked about, a
            // task it left alone goes.
            const SavedFieldSet here = ownChanges(task, pos) & CTaskMerge::askedFields(task);
            const bool linksHere = !samePredecessors(reportsOf(helper, task.m_preds), task.m_loadedPredReports);
            const bool resourcesHere = !RelationMerge::sameChoices(task.m_assignments, task.m_loadedAssignments);
            m_otherSaved = true;
            // Brought back at the user's word already, at an earlier read of this save.
            if (m_restore.contains(task.m_nReportNo))
                continue;
            // A link this session made to it is a change too: at No it goes with the task.
            if (here.none() && !linksHere && !resourcesHere && !deletedThere.linkedHere(pos)) {
                goneThere.push_back(pos);
                continue;
            }
            Conflict c;
            c.kind = Conflict::kDeletedThere;
            c.pos = pos;
            c.reportNo = task.m_nReportNo;
            c.fields = here;
            c.task = task;
            c.linksChanged = linksHere;
            c.resourcesChanged = resourcesHere;
            c.linkedHere = deletedThere.linksMadeHere(pos);
            conflicts.append(std::move(c));
            continue;
        }

        Conflict c;
        c.kind = Conflict::kChanged;
        c.pos = pos;
        c.reportNo = task.m_nReportNo;
        c.server = server;
        const SavedFieldSet there = merge.changedThere(task, *server, c.serverTask);
        const SavedFieldSet costInputs = CTaskMerge::rolledUpFields();
        bool costThere = (there & costInputs).any();
        bool costHere = false;
        if (there.any()) {
            m_otherSaved = true;
            const SavedFieldSet here = ownChanges(task, pos);
            costHere = (here & costInputs).any();
            const SavedFieldSet differing = savedValuesOf(task).differing(savedValuesOf(c.serverTask));
            // What only the other session changed is the plan's now, and so is what both changed
            // alike; neither is written back. A field both changed to two values is asked about.
            const SavedFieldSet taken
                = (there & ~here) | (there & here & ~differing) | (there & taskFieldsOf(TaskFieldKind::Tracked));
            c.fields = here & there & differing & CTaskMerge::askedFields(task);
            if ((taken & CTaskMerge::rolledUpFields()).any())
                rollUp.push_back(pos);
            takesDates(pos, taken);
            const CTaskList::TaskEdit edit = m_list.edit(pos);
            CTaskMerge::take(*edit, c.serverTask, taken);
            // Both sides moved a field nobody is asked about (a summary's rolled-up dates and cost):
            // what the plan works out for it is measured against the server's value, not the one
            // loaded, so a value that comes back to the loaded one is still written over theirs.
            CTaskMerge::rebase(*edit, c.serverTask, here & there & differing & ~c.fields & ~taken);
            if (c.fields.none())
                noteServerRecord(*edit, c.serverTask, *server);
        } else {
            costHere = (CTaskMerge::changedHere(task) & costInputs).any();
        }
        if (const auto moved = outline.constFind(pos); moved != outline.constEnd() && !moved->wordsHere.isEmpty()) {
            // Both sessions moved the task, to different places; or this session made it a summary,
            // which cannot keep what the other session changed of it.
            c.outlineHere = moved->wordsHere;
            c.theirLevel = moved->theirLevel;
            if (moved->theirLevel < 0) {
                c.summaryHere = true;
                c.serverTask = PlanLoader::taskFromRecord(*server, m_session.userRole);
                c.fields |= moved->fieldsThere;
                c.outlineFields
                    = (CTaskMerge::changedHere(m_list.at(pos)) | droppedBySummary()) & ~CTaskMerge::placeFields();
                c.linksThere = moved->linksThere;
                c.resourcesThere = moved->resourcesThere;
            } else {
                c.outline = moved->words;
            }
        } else if (moved != outline.constEnd()) {
            // Another session moved the task in the outline, this one changed it: asked about, with
            // all that this session changed of it.
            const CTaskRecord& now = m_list.at(pos);
            if (there.none()) {
                c.serverTask = PlanLoader::taskFromRecord(*server, m_session.userRole);
                c.serverTask.m_bSummary = now.m_bSummary;
                if (now.m_bSummary)
                    c.serverTask.m_strOwner.clear();
            }
            c.fields |= ownChanges(now, pos) & CTaskMerge::askedFields(now);
            c.outlineFields = ownChanges(now, pos) & ~CTaskMerge::placeFields();
            c.outline = moved->words;
            c.outlineLinks = moved->linksHere;
            c.outlineResources = moved->resourcesHere;
            c.keptHere = moved->keptHere;
            c.levelsHere = moved->levelsHere;
        }

        // The resources, one by one; the owner's follows the owner as settled above.
        if (m_serverPlan.assignmentsRead()) {
            const CTaskRecord& now = m_list.at(pos);
            c.theirs = serverAssignmentsOf(now);
            if (!RelationMerge::alike(c.theirs, now.m_loadedAssignments)) {
                m_otherSaved = true;
                costThere = true;
                costHere = costHere || resourcesHere;
                const std::vector<TaskResourceAssignment>& mine
                    = resourcesHere ? now.m_assignments : now.m_loadedAssignments;
                c.resources = RelationMerge::assignmentConflicts(now.m_loadedAssignments, mine, c.theirs);
                if (c.resources.isEmpty()) {
                    std::vector<TaskResourceAssignment> merged
                        = RelationMerge::assignments(now.m_loadedAssignments, mine, c.theirs, false);
                    ownedBy(merged, now.m_strOwner);
                    const CTaskList::TaskEdit edit = m_list.edit(pos);
                    edit->m_assignments = std::move(merged);
                    // What the server holds is as loaded now: only this session's changes stay its own.
                    edit->m_loadedAssignments = c.theirs;
                }
            }
        }
        if (costHere && costThere && !m_list.at(pos).m_bSummary && !m_list.at(pos).m_assignments.empty())
            recostAt.push_back(pos);
        if (c.fields.any() || !c.resources.isEmpty() || c.outlineLinks || c.outlineResources
            || !c.outlineHere.isEmpty())
            conflicts.append(std::move(c));
    }

    // Tasks this session deleted that another session changed since it last had them.
    for (int reportNo : m_project.deletedReports()) {
        const TaskListRecord* server = isTaskReport(reportNo) ? FindServerRecord(reportNo) : nullptr;
        const auto had = m_project.deletedTasks().constFind(reportNo);
        if (server && had != m_project.deletedTasks().constEnd()
            && recordPrint(*server, m_session.userRole) != had->m_nServerPrint)
            m_otherSaved = true;
        if (!server || had == m_project.deletedTasks().constEnd() || had->m_nServerPrint == 0
            || recordPrint(*server, m_session.userRole) == had->m_nServerPrint)
            continue;
        Conflict c;
        c.kind = Conflict::kDeletedHere;
        c.reportNo = reportNo;
        c.server = server;
        c.task = *had;
        const SavedFieldSet there = merge.changedThere(*had, *server, c.serverTask);
        if (there.any() && onlyScheduledThere(*had, c.serverTask, there))
            continue;
        c.fields = there & CTaskMerge::askedFields(*had);
        if (c.fields.none())
            c.serverTask = PlanLoader::taskFromRecord(*server, m_session.userRole);
        conflicts.append(std::move(c));
    }

    // Records another session inserted: the plan shows them once the save is done.
    for (const TaskListRecord& r : m_serverPlan.records())
        if (isTaskReport(r.reportNo) && !inPlan.contains(r.reportNo)
            && !m_project.deletedReports().contains(r.reportNo))
            m_reloadAfter = m_otherSaved = true;

    // Who deleted each task the question names as deleted there, and what hangs on it.
    if (std::any_of(
            conflicts.begin(), conflicts.end(), [](const Conflict& c) { return c.kind == Conflict::kDeletedThere; })) {
        QList<TaskListRecord> deleted;
        int count = 0;
        if (m_server.ListDeletedRecords(deleted, count))
            deletedThere.setDeletedRecords(deleted);
        for (Conflict& c : conflicts)
            if (c.kind == Conflict::kDeletedThere) {
                c.deletedBy = deletedThere.deletedBy(c.reportNo);
                c.consequences = deletedThere.consequences(c.pos, goneThere);
            }
    }

    bool writeMine = false;
    if (!conflicts.isEmpty()) {
        QString names;
        for (qsizetype i = 0; i < conflicts.size() && i < kNamedTasks; ++i)
            names += conflictLines(conflicts.at(i),
                conflicts.at(i).kind == Conflict::kChanged ? m_list.at(conflicts.at(i).pos) : conflicts.at(i).task);
        if (conflicts.size() > kNamedTasks)
            names += QStringLiteral("and %1 more\n").arg(conflicts.size() - kNamedTasks);
        const QString question
            = QStringLiteral("Since this plan was loaded, another session saved tasks that you changed too:\n\n%1\n"
                             "Do you want to write your changes over theirs?\n\n"
                             "Yes writes your changes to these tasks. No keeps the server's version of these tasks "
                             "and loads it into your plan.")
                  .arg(names);
        // Never held while the user thinks: the answer is followed by another read and merge.
        if (m_lock)
            m_lock->release();
        m_asked = true;
        // Overwriting someone else's work is the answer that loses data, so it is never the default.
        writeMine = prompt().message(QString(), question, PromptButtons::YesNo, PromptIcon::Warning, PromptAnswer::No)
            == PromptAnswer::Yes;
    }

    // Tasks this session made summaries that take the server's version: plain tasks again.
    std::vector<qsizetype> undoSummary;
    std::vector<const Conflict*> undoThere;
    bool relevel = false;
    for (const Conflict& c : conflicts) {
        switch (c.kind) {
        case Conflict::kChanged: {
            const CTaskList::TaskEdit edit = m_list.edit(c.pos);
            if (c.fields.any() || c.outlineLinks || c.outlineResources || !c.outlineHere.isEmpty()) {
                // Either way the task's successors follow the dates it keeps.
                takesDates(c.pos, c.fields);
                if (!writeMine && c.theirLevel >= 0) {
                    edit->m_nLevel = c.theirLevel;
                    edit->m_loadedFields.setNumber(SavedField::Level, c.theirLevel);
                    relevel = true;
                }
                if (!writeMine && c.summaryHere)
                    undoSummary.push_back(c.pos);
                if (writeMine && c.keptHere)
                    undoThere.push_back(&c);
                if (writeMine) {
                    // What was answered is measured from the server's values it was asked against: the
                    // merge after the answer asks only about what the server changed since.
                    CTaskMerge::rebase(*edit, c.serverTask, c.fields);
                    if (c.theirLevel >= 0)
                        edit->m_loadedFields.setNumber(SavedField::Level, c.theirLevel);
                } else {
                    CTaskMerge::take(*edit, c.serverTask, c.fields | c.outlineFields);
                    if ((c.fields & CTaskMerge::rolledUpFields()).any())
                        rollUp.push_back(c.pos);
                    // The server's links and resources of a task moved in the outline, too.
                    if (c.outlineLinks)
                        edit->m_loadedPredReports = reportsOf(helper, edit->m_preds);
                    if (c.outlineResources && m_serverPlan.assignmentsRead()) {
                        edit->m_assignments = serverAssignmentsOf(*edit);
                        edit->m_loadedAssignments = edit->m_assignments;
                    }
                }
                noteServerRecord(*edit, c.serverTask, *c.server);
            }
            if (!c.resources.isEmpty()) {
                std::vector<TaskResourceAssignment> merged
                    = RelationMerge::assignments(edit->m_loadedAssignments, edit->m_assignments, c.theirs, writeMine);
                ownedBy(merged, edit->m_strOwner);
                edit->m_assignments = std::move(merged);
                edit->m_loadedAssignments = c.theirs;
            }
            // A summary this session made keeps no resources, whatever the other session gave it.
            if (writeMine && c.summaryHere)
                edit->m_assignments.clear();
            break;
        }
        case Conflict::kDeletedThere:
            if (writeMine) {
                m_restore.insert(c.reportNo);
                // The deletion took its lines off the assignment record: the resources it comes back
                // with are this session's to write.
                if (m_serverPlan.assignmentsRead())
                    m_list.edit(c.pos)->m_loadedAssignments = m_serverPlan.assignmentsOf(c.reportNo);
            } else
                goneThere.push_back(c.pos);
            break;
        case Conflict::kDeletedHere:
            if (!writeMine) {
                m_project.deletedReports().removeAll(c.reportNo);
                m_project.deletedTasks().remove(c.reportNo);
                m_reloadAfter = true;
            } else if (const auto had = m_project.deletedTasks().find(c.reportNo);
                       had != m_project.deletedTasks().end()) {
                // Deleted over the version asked about: only a later change there is asked about again.
                had->m_nServerPrint = recordPrint(*c.server, m_session.userRole);
            }
            break;
        }
    }
    for (qsizetype pos : undoSummary) {
        undoSummaryHere(pos);
        takesDates(pos, scheduleFields());
    }
    for (const Conflict* c : undoThere) {
        undoSummaryThere(c->pos, *c->keptHere, c->levelsHere);
        takesDates(c->pos, scheduleFields());
    }
    if (relevel && undoSummary.empty())
        markSummaries(m_list);
    for (const auto& [pos, kept] : m_summariesUndone)
        if (!m_list.at(pos).m_bSummary) {
            undoSummaryThere(pos, kept, {});
            takesDates(pos, scheduleFields());
        }
    m_summariesUndone.clear();
    if (relevel || !undoSummary.empty())
        m_outlineTaken = true;
    takeOtherLinks();

    // So that after either answer every successor starts after its predecessors, as the server's
    // schedule has it where this session moved nothing.
    // Dates taken from another session were worked out on the calendar it held: on the one the server
    // holds now, the whole plan is computed again when this plan's differs, else the tasks taken.
    const bool calendarTaken = m_otherSaved && takeServerCalendar();
    if (!datesTaken.empty()) {
        CScheduleUpkeep upkeep(m_list, m_project.workCalendar());
        if (!calendarTaken)
            for (qsizetype pos : datesTaken)
                upkeep.recomputeTaskDates(pos);
        upkeep.rescheduleSuccessorsOf(datesTaken);
    }
    RollUpAncestors(rollUp);
    // The merged plan on the calendar the server holds now, and every summary over its children as
    // the merged outline has them.
    if (calendarTaken) {
        // Each task on the server's calendar, and the successors of those that it moves after them.
        CScheduleUpkeep upkeep(m_list, m_project.workCalendar());
        std::vector<qsizetype> moved;
        for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
            const QDateTime end = m_list.at(pos).m_tPlannedEnd;
            upkeep.recomputeTaskDates(pos);
            if (m_list.at(pos).m_tPlannedEnd != end)
                moved.push_back(pos);
        }
        upkeep.rescheduleSuccessorsOf(moved);
        upkeep.rollUpSummaries();
    } else if (m_outlineTaken || !m_restore.isEmpty()) {
        // A task brought back counts in its summaries again, which took the server's roll-up without it.
        CScheduleUpkeep(m_list, m_project.workCalendar()).rollUpSummaries();
    }
    // Priced once every merged date is worked out: a task's cost follows its days, and a task whose
    // dates came from the other session and duration from this one has its end only now.
    if (!recostAt.empty()) {
        recost(recostAt);
        CScheduleUpkeep(m_list, m_project.workCalendar()).rollUpSummaries();
    }

    // Last, as they move the positions above.
    std::sort(goneThere.begin(), goneThere.end(), std::greater<>());
    for (qsizetype pos : goneThere)
        m_list.removeAt(pos);
    if (!goneThere.empty())
        m_reloadAfter = true;
    takeInOtherInserts(!goneThere.empty());
    // A task brought back, or added here, under a summary the other session deleted lies under the task
    // above it instead, so that each summary spans and adds up its own children.
    bool reshaped = !OutlineFit::fit(m_list).empty();
    if (reshaped || !m_restore.isEmpty())
        markSummaries(m_list);
    // A summary brought back without any of its sub-tasks is a task of its own, and as a summary it had
    // no resources: it costs nothing.
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        if (m_restore.contains(task.m_nReportNo) && !task.m_bSummary && task.m_assignments.empty()
            && task.m_loadedFields.number(SavedField::Summary) == 1 && task.m_strCost != QLatin1String("0.000")) {
            m_list.edit(pos)->m_strCost = QStringLiteral("0.000");
            reshaped = true;
        }
    }
    if (reshaped) {
        CScheduleUpkeep(m_list, m_project.workCalendar()).rollUpSummaries();
        m_reloadAfter = true;
    }
    // A task's number is its place in the merged plan: where the other session numbered it otherwise
    // (a task brought back among tasks it numbered up), the plan's number is written over the server's.
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        const TaskListRecord* server = isNewTask(task) ? nullptr : FindServerRecord(task.m_nReportNo);
        if (!server || !task.m_loadedFields.known(SavedField::TaskNumber)
            || task.m_loadedFields.number(SavedField::TaskNumber) != task.m_nTaskNo)
            continue;
        if (const int theirs = TaggedText::toInt(server->taskNumber); theirs != task.m_nTaskNo) {
            m_list.edit(pos)->m_loadedFields.setNumber(SavedField::TaskNumber, theirs);
            m_reloadAfter = true;
        }
    }
}

bool CPlanCommit::onlyScheduledThere(const CTaskRecord& had, const CTaskRecord& serverTask, SavedFieldSet there) const
{
    const PredecessorReports preds = m_serverPlan.predecessorsOf(had.m_nReportNo);
    if (!samePredecessors(preds, had.m_loadedPredReports) || !m_serverPlan.assignmentsRead()
        || !RelationMerge::sameChoices(serverAssignmentsOf(had), had.m_loadedAssignments))
        return false;
    // A priced cost follows its dates; its dates follow its predecessors where the server's schedule
    // put it after them.
    if (!had.m_loadedAssignments.empty())
        there.reset(indexOf(SavedField::Cost));
    QDateTime latest;
    bool found = false;
    for (int reportNo : preds)
        if (const TaskListRecord* pred = reportNo != 0 ? FindServerRecord(reportNo) : nullptr) {
            const QDateTime end = PlanLoader::taskFromRecord(*pred, m_session.userRole).m_tPlannedEnd;
            if (!found || (end.isValid() && (!latest.isValid() || end > latest)))
                latest = end;
            found = true;
        }
    if (found && CScheduleUpkeep(m_list, m_project.workCalendar()).followsFrom(serverTask, latest))
        there.reset(indexOf(SavedField::PlannedStart)).reset(indexOf(SavedField::PlannedEnd));
    return there.none();
}

QHash<qsizetype, CPlanCommit::OutlineChange> CPlanCommit::takeOtherOutline()
{
    const qsizetype n = m_list.count();
    const auto count = static_cast<std::size_t>(n);
    // The plan's order with each task's level as loaded, and with the server's where it differs.
    std::vector<int> base(count);
    std::vector<int> theirs(count);
    std::vector<int> mine(count);
    bool moved = false;
    bool movedHere = false;
    for (qsizetype pos = 0; pos < n; ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        const auto i = static_cast<std::size_t>(pos);
        base[i] = theirs[i] = mine[i] = task.m_nLevel;
        if (isNewTask(task))
            continue;
        if (task.m_loadedFields.known(SavedField::Level))
            base[i] = theirs[i] = static_cast<int>(task.m_loadedFields.number(SavedField::Level));
        movedHere = movedHere || mine[i] != base[i];
        if (const TaskListRecord* server = FindServerRecord(task.m_nReportNo)) {
            theirs[i] = PlanLoader::normalisedLevel(server->outlineLevel) - '1';
            moved = moved || theirs[i] != base[i];
        }
    }
    QHash<qsizetype, OutlineChange> changes;
    if (!moved && !movedHere)
        return changes;
    if (moved)
        m_otherSaved = m_outlineTaken = true;

    const auto parentsOf = [n](const std::vector<int>& levels) {
        std::vector<qsizetype> parent(levels.size(), -1);
        std::vector<qsizetype> open;
        for (qsizetype pos = 0; pos < n; ++pos) {
            const auto i = static_cast<std::size_t>(pos);
            while (!open.empty() && levels[static_cast<std::size_t>(open.back())] >= levels[i])
                open.pop_back();
            parent[i] = open.empty() ? -1 : open.back();
            open.push_back(pos);
        }
        return parent;
    };
    const auto isSummary = [n](const std::vector<int>& levels, qsizetype pos) {
        return pos + 1 < n && levels[static_cast<std::size_t>(pos + 1)] > levels[static_cast<std::size_t>(pos)];
    };
    const std::vector<qsizetype> baseParent = parentsOf(base);
    const std::vector<qsizetype> theirParent = parentsOf(theirs);
    const std::vector<qsizetype> mineParent = parentsOf(mine);
    const auto placeWords
        = [this](const std::vector<qsizetype>& parent, std::size_t i, bool summaryThen, bool summaryNow) {
              if (summaryNow && !summaryThen)
                  return QStringLiteral("now a summary task, without predecessors and resources");
              if (summaryThen && !summaryNow)
                  return QStringLiteral("no longer a summary task");
              if (parent[i] >= 0)
                  return QStringLiteral("now under task %1 \"%2\"")
                      .arg(m_list.at(parent[i]).m_nTaskNo)
                      .arg(m_list.at(parent[i]).m_strName);
              return QStringLiteral("now at the top of the outline");
          };
    const CTaskMerge merge(m_session.userRole, m_session.userId);
    CTaskListHelper helper(m_list);
    for (qsizetype pos = 0; pos < n; ++pos) {
        const auto i = static_cast<std::size_t>(pos);
        const CTaskRecord& task = m_list.at(pos);
        const bool summaryThen = isSummary(base, pos);
        const bool summaryNow = isSummary(theirs, pos);
        const bool summaryMine = isSummary(mine, pos);
        const bool there = theirs[i] != base[i] || baseParent[i] != theirParent[i] || summaryThen != summaryNow;
        const bool here = mine[i] != base[i] || baseParent[i] != mineParent[i] || summaryThen != summaryMine;
        if (isNewTask(task) || !there) {
            // This session made the task a summary: what the other session changed of it since that a
            // summary cannot keep (its span, cost and owner, links, resources) is a conflict.
            const TaskListRecord* server = isNewTask(task) ? nullptr : FindServerRecord(task.m_nReportNo);
            if (!server || !here || !summaryMine || summaryThen)
                continue;
            CTaskRecord asLoaded = task;
            asLoaded.m_bSummary = false;
            CTaskRecord serverTask;
            OutlineChange change;
            change.fieldsThere = merge.changedThere(asLoaded, *server, serverTask) & droppedBySummary();
            change.linksThere
                = !samePredecessors(m_serverPlan.predecessorsOf(task.m_nReportNo), task.m_loadedPredReports);
            change.resourcesThere
                = m_serverPlan.assignmentsRead() && !RelationMerge::alike(serverAssignmentsOf(asLoaded), task.m_loadedAssignments);
            if (change.fieldsThere.none() && !change.linksThere && !change.resourcesThere)
                continue;
            change.wordsHere = placeWords(mineParent, i, summaryThen, summaryMine);
            changes.insert(pos, change);
            continue;
        }
        if (here) {
            // Both sessions moved the task: asked about unless they put it in the same place.
            if (theirs[i] == mine[i] && theirParent[i] == mineParent[i] && summaryNow == summaryMine)
                continue;
            OutlineChange change;
            change.words = placeWords(theirParent, i, summaryThen, summaryNow);
            change.wordsHere = placeWords(mineParent, i, summaryThen, summaryMine);
            change.theirLevel = theirs[i];
            changes.insert(pos, change);
            continue;
        }
        OutlineChange change;
        change.linksHere = !samePredecessors(reportsOf(helper, task.m_preds), task.m_loadedPredReports);
        change.resourcesHere = !RelationMerge::alike(task.m_assignments, task.m_loadedAssignments);
        if ((CTaskMerge::changedHere(task) & CTaskMerge::askedFields(task)).none() && !change.linksHere
            && !change.resourcesHere)
            continue;
        change.words = placeWords(theirParent, i, summaryThen, summaryNow);
        if (summaryNow && !summaryThen) {
            change.keptHere = task;
            for (qsizetype q = pos + 1; q < n && theirs[static_cast<std::size_t>(q)] > theirs[i]; ++q)
                if (theirs[static_cast<std::size_t>(q)] != base[static_cast<std::size_t>(q)])
                    change.levelsHere.emplace_back(q, mine[static_cast<std::size_t>(q)]);
        }
        changes.insert(pos, change);
    }

    // The levels only the other session changed are the plan's now.
    for (qsizetype pos = 0; pos < n; ++pos) {
        const auto i = static_cast<std::size_t>(pos);
        if (theirs[i] != base[i] && m_list.at(pos).m_nLevel == base[i]) {
            const CTaskList::TaskEdit edit = m_list.edit(pos);
            edit->m_nLevel = theirs[i];
            edit->m_loadedFields.setNumber(SavedField::Level, theirs[i]);
        }
    }
    // A task the other session made a summary that the merged outline leaves a plain task (this
    // session moved the tasks under it elsewhere) is this session's version of it, should it stay so.
    m_summariesUndone.clear();
    for (qsizetype pos = 0; pos < n; ++pos) {
        const bool merged = pos + 1 < n && m_list.at(pos + 1).m_nLevel > m_list.at(pos).m_nLevel;
        if (!isNewTask(m_list.at(pos)) && isSummary(theirs, pos) && !isSummary(base, pos) && !merged
            && !changes.contains(pos))
            m_summariesUndone.emplace_back(pos, m_list.at(pos));
    }
    // Which task is a summary follows the merged outline; a summary has no owner, links or resources.
    markSummaries(m_list);
    return changes;
}

void CPlanCommit::undoSummaryHere(qsizetype pos)
{
    const int level = m_list.at(pos).m_nLevel;
    for (qsizetype q = pos + 1; q < m_list.count() && m_list.at(q).m_nLevel > level; ++q) {
        const CTaskRecord& task = m_list.at(q);
        if (!isNewTask(task) && task.m_loadedFields.known(SavedField::Level)
            && task.m_nLevel != static_cast<int>(task.m_loadedFields.number(SavedField::Level)))
            m_list.edit(q)->m_nLevel = static_cast<int>(task.m_loadedFields.number(SavedField::Level));
    }
    markSummaries(m_list);
    if (m_list.at(pos).m_bSummary)
        return; // the task was a summary before this session's change: nothing of it was dropped
    // The links to the task that this session dropped when it became a summary come back.
    const int reportNo = m_list.at(pos).m_nReportNo;
    const int taskNo = m_list.at(pos).m_nTaskNo;
    for (qsizetype q = 0; q < m_list.count(); ++q) {
        const CTaskRecord& task = m_list.at(q);
        const auto& loaded = task.m_loadedPredReports;
        const auto& numbers = task.m_preds.taskNo;
        const auto free = std::find(numbers.begin(), numbers.end(), 0);
        if (std::find(loaded.begin(), loaded.end(), reportNo) == loaded.end()
            || std::find(numbers.begin(), numbers.end(), taskNo) != numbers.end() || free == numbers.end())
            continue;
        const int slot = static_cast<int>(free - numbers.begin());
        const CTaskList::TaskEdit edit = m_list.edit(q);
        edit->m_preds.taskNo[static_cast<std::size_t>(slot)] = taskNo;
        edit->m_preds.setName(slot, m_list.at(pos).m_strName);
    }
    // The server's links and resources of the task: this session's are none, as a summary's.
    const CTaskList::TaskEdit edit = m_list.edit(pos);
    edit->m_preds = TaskPredecessors();
    edit->m_loadedPredReports = {};
    if (m_serverPlan.assignmentsRead()) {
        edit->m_assignments = serverAssignmentsOf(*edit);
        edit->m_loadedAssignments = edit->m_assignments;
    }
}

void CPlanCommit::undoSummaryThere(
    qsizetype pos, const CTaskRecord& kept, const std::vector<std::pair<qsizetype, int>>& levels)
{
    for (const auto& [q, level] : levels)
        m_list.edit(q)->m_nLevel = level;
    markSummaries(m_list);
    if (m_list.at(pos).m_bSummary)
        return; // still a summary in the merged outline: it keeps nothing of a plain task
    const int reportNo = m_list.at(pos).m_nReportNo;
    const int taskNo = m_list.at(pos).m_nTaskNo;
    const auto serverLinksOf = [this](int r) { return m_serverPlan.predecessorsOf(r); };
    // The links to the task that the other session dropped when it made it a summary: this session's
    // to write again.
    for (qsizetype q = 0; q < m_list.count(); ++q) {
        const CTaskRecord& task = m_list.at(q);
        const auto& numbers = task.m_preds.taskNo;
        const auto& loaded = task.m_loadedPredReports;
        const PredecessorReports theirs = serverLinksOf(task.m_nReportNo);
        if (q == pos || std::find(numbers.begin(), numbers.end(), taskNo) == numbers.end()
            || std::find(theirs.begin(), theirs.end(), reportNo) != theirs.end()
            || std::find(loaded.begin(), loaded.end(), reportNo) == loaded.end())
            continue;
        const CTaskList::TaskEdit edit = m_list.edit(q);
        std::replace(edit->m_loadedPredReports.begin(), edit->m_loadedPredReports.end(), reportNo, 0);
    }
    // Its own span, cost, owner, links and resources as this session holds them, over the server's
    // summary's.
    const CTaskList::TaskEdit edit = m_list.edit(pos);
    edit->m_strPlannedDays = kept.m_strPlannedDays;
    edit->m_tPlannedStart = kept.m_tPlannedStart;
    edit->m_tPlannedEnd = kept.m_tPlannedEnd;
    edit->m_strCost = kept.m_strCost;
    edit->m_strOwner = kept.m_strOwner;
    edit->m_preds = kept.m_preds;
    edit->m_loadedPredReports = serverLinksOf(reportNo);
    edit->m_assignments = kept.m_assignments;
    if (m_serverPlan.assignmentsRead())
        edit->m_loadedAssignments = m_serverPlan.assignmentsOf(reportNo);
}

void CPlanCommit::takeOtherLinks()
{
    CTaskListHelper helper(m_list);
    QHash<int, qsizetype> positionOf;
    for (qsizetype pos = 0; pos < m_list.count(); ++pos)
        if (isTaskReport(m_list.at(pos).m_nReportNo) && !positionOf.contains(m_list.at(pos).m_nReportNo))
            positionOf.insert(m_list.at(pos).m_nReportNo, pos);
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        if (isNewTask(task))
            continue;
        const PredecessorReports theirs = m_serverPlan.predecessorsOf(task.m_nReportNo);
        const PredecessorReports mine = reportsOf(helper, task.m_preds);
        // A task brought back at the user's word keeps its links as this session holds them, and so
        // does every link to it: the deletion took them off the server, not another session's edit. Its
        // links count as this session's from now on, for the save's writer too.
        PredecessorReports base = task.m_loadedPredReports;
        if (m_restore.contains(task.m_nReportNo))
            base = theirs;
        else
            std::replace_if(
                base.begin(), base.end(), [this](int r) { return m_restore.contains(r); }, 0);
        if (base != task.m_loadedPredReports)
            m_list.edit(pos)->m_loadedPredReports = base;
        if (samePredecessors(theirs, base) && !task.m_bSummary)
            continue;
        std::vector<int> dropped;
        const PredecessorReports merged = task.m_bSummary
            ? PredecessorReports{}
            : RelationMerge::predecessors(
                base, mine, theirs, &dropped, [&positionOf](int r) { return positionOf.value(r, -1); });
        noteDroppedLinks(task.m_nReportNo, dropped);
        // A link to a task this plan does not hold yet is left to the save, which keeps it.
        if (std::any_of(merged.begin(), merged.end(), [&](int r) { return r != 0 && !positionOf.contains(r); })
            || std::any_of(theirs.begin(), theirs.end(), [&](int r) { return r != 0 && !positionOf.contains(r); }))
            continue;
        TaskPredecessors shown;
        int slot = 0;
        for (int r : merged) {
            if (r == 0 || r == task.m_nReportNo || slot >= TaskPredecessors::kSlots)
                continue;
            const CTaskRecord& predecessor = m_list.at(positionOf.value(r));
            if (predecessor.m_bSummary)
                continue;
            shown.taskNo[static_cast<std::size_t>(slot)] = predecessor.m_nTaskNo;
            shown.setName(slot, predecessor.m_strName);
            ++slot;
        }
        if (samePredecessors(reportsOf(helper, shown), mine) && samePredecessors(task.m_loadedPredReports, theirs))
            continue;
        const CTaskList::TaskEdit edit = m_list.edit(pos);
        edit->m_preds = shown;
        // What the server holds is as loaded now: only this session's changes stay its own.
        edit->m_loadedPredReports = theirs;
    }
}

bool CPlanCommit::takeServerCalendar()
{
    CWorkCalendar theirs;
    if (!m_server.readCalendar(theirs, m_session))
        return false;
    if (theirs == m_project.workCalendar())
        return false;
    m_project.workCalendar() = theirs;
    m_calendarTaken = true;
    return true;
}

void CPlanCommit::recost(const std::vector<qsizetype>& positions)
{
    if (positions.empty())
        return;
    const std::optional<QList<ResourceRateRecord>> rates = m_server.readResourceRates();
    if (!rates)
        return;
    CScheduleUpkeep upkeep(m_list, m_project.workCalendar());
    upkeep.recostTasks(positions, ResourceCosts(*rates, m_list, m_project.workCalendar()));
}

void CPlanCommit::takeInOtherInserts(bool renumber)
{
    QList<TaskListRecord> order = m_serverPlan.records();
    SortTaskRecordsById(order);
    QHash<int, qsizetype> mineAt; // report number -> position in this plan
    for (qsizetype pos = 0; pos < m_list.count(); ++pos)
        if (!isNewTask(m_list.at(pos)) && !mineAt.contains(m_list.at(pos).m_nReportNo))
            mineAt.insert(m_list.at(pos).m_nReportNo, pos);
    const auto kept = [&](const TaskListRecord& r) {
        return isTaskReport(r.reportNo) && !m_project.deletedReports().contains(r.reportNo);
    };
    if (!renumber && std::none_of(order.begin(), order.end(), [&](const TaskListRecord& r) {
            return kept(r) && !mineAt.contains(r.reportNo);
        }))
        return;

    // This plan's tasks the server does not hold (new ones, ones brought back) follow the stored task
    // they follow here; the rest take the server's order, with the other session's new tasks in it.
    QHash<int, std::vector<qsizetype>> following; // report number before them (0: the start) -> positions
    int anchor = 0;
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        if (!isNewTask(task) && FindServerRecord(task.m_nReportNo)) {
            anchor = task.m_nReportNo;
            continue;
        }
        following[anchor].push_back(pos);
    }
    struct Slot {
        qsizetype mine; // position in this plan, or -1
        qsizetype theirs; // index in order, or -1
    };
    std::vector<Slot> places;
    for (qsizetype pos : following.value(0))
        places.push_back({ pos, -1 });
    for (qsizetype i = 0; i < order.size(); ++i) {
        const TaskListRecord& r = order.at(i);
        if (!kept(r))
            continue;
        const auto here = mineAt.constFind(r.reportNo);
        places.push_back(here == mineAt.constEnd() ? Slot{ -1, i } : Slot{ *here, -1 });
        for (qsizetype pos : following.value(r.reportNo))
            places.push_back({ pos, -1 });
    }

    std::vector<CTaskRecord> tasks;
    tasks.reserve(places.size());
    QHash<int, int> newNumberOf; // this plan's task number -> its number in the merged plan
    QHash<int, int> numberOfReport; // report number -> its number in the merged plan
    for (std::size_t k = 0; k < places.size(); ++k) {
        const int number = static_cast<int>(k) + 1;
        if (places[k].mine >= 0) {
            const CTaskRecord& task = m_list.at(places[k].mine);
            if (!newNumberOf.contains(task.m_nTaskNo))
                newNumberOf.insert(task.m_nTaskNo, number);
            tasks.push_back(task);
        } else {
            // As a load gives it: its values as loaded, so that only its new number is written.
            const qsizetype i = places[k].theirs;
            const TaskListRecord& r = order.at(i);
            CTaskRecord task = PlanLoader::taskFromRecord(r, m_session.userRole);
            task.m_bSummary = PlanLoader::nextRecordIsChild(order, i, PlanLoader::normalisedLevel(r.outlineLevel));
            if (task.m_bSummary)
                task.m_strOwner.clear();
            task.m_loadedFields = savedValuesOf(task);
            task.m_assignments = serverAssignmentsOf(task);
            task.m_loadedAssignments = task.m_assignments;
            if (const PredecessorRecord* link = m_serverPlan.findLink(r.reportNo))
                task.m_loadedPredReports = link->predecessors;
            tasks.push_back(std::move(task));
        }
        if (isTaskReport(tasks.back().m_nReportNo))
            numberOfReport.insert(tasks.back().m_nReportNo, number);
    }
    for (std::size_t k = 0; k < tasks.size(); ++k) {
        CTaskRecord& task = tasks[k];
        TaskPredecessors preds;
        int slot = 0;
        const auto link = [&](int number) {
            if (number > 0 && slot < TaskPredecessors::kSlots)
                preds.taskNo[static_cast<std::size_t>(slot++)] = number;
        };
        if (places[k].mine >= 0) {
            for (int n : task.m_preds.taskNo)
                link(newNumberOf.value(n, 0));
        } else {
            PredecessorReports loaded{};
            std::size_t used = 0;
            for (int r : task.m_loadedPredReports)
                if (numberOfReport.contains(r)) {
                    link(numberOfReport.value(r));
                    loaded[used++] = r;
                }
            task.m_loadedPredReports = loaded;
        }
        task.m_preds = preds;
        task.m_nTaskNo = task.m_nRow = static_cast<int>(k) + 1;
        task.m_bSummary = k + 1 < tasks.size() && tasks[k + 1].m_nLevel > task.m_nLevel;
    }
    for (CTaskRecord& task : tasks)
        for (int s = 0; s < TaskPredecessors::kSlots; ++s)
            if (const int n = task.m_preds.taskNo[static_cast<std::size_t>(s)]; n > 0)
                task.m_preds.setName(s, tasks[static_cast<std::size_t>(n - 1)].m_strName);
    {
        const CTaskList::ResetScope reset(m_list);
        m_list.Clear();
        m_list.reserve(static_cast<qsizetype>(tasks.size()));
        for (CTaskRecord& task : tasks)
            m_list.append(std::move(task));
    }
    CScheduleUpkeep(m_list, m_project.workCalendar()).rollUpSummaries();
    m_reloadAfter = true;
}

std::vector<TaskResourceAssignment> CPlanCommit::serverAssignmentsOf(const CTaskRecord& task) const
{
    std::vector<TaskResourceAssignment> list = m_serverPlan.assignmentsOf(task.m_nReportNo);
    const TaskListRecord* server = FindServerRecord(task.m_nReportNo);
    ownedBy(list, server && !task.m_bSummary ? server->owner : QString());
    return list;
}

bool CPlanCommit::staysOnServer(int reportNo, const QSet<int>& inPlan) const
{
    if (inPlan.contains(reportNo))
        return true;
    return FindServerRecord(reportNo) && !m_project.deletedReports().contains(reportNo);
}

void CPlanCommit::reloadPlan()
{
    // The grid's folding is this window's own, kept across the reading.
    QSet<int> collapsed;
    for (const CTaskRecord& task : m_list)
        if (task.m_bCollapsed)
            collapsed.insert(task.m_nReportNo);
    PlanLoader(m_project, m_session.userRole, m_server).load();
    for (qsizetype pos = 0; pos < m_list.count(); ++pos)
        if (collapsed.contains(m_list.at(pos).m_nReportNo))
            m_list.edit(pos)->m_bCollapsed = true;
}

void CPlanCommit::noteServerRecord(CTaskRecord& task, const CTaskRecord& serverTask, const TaskListRecord& server) const
{
    // The record as this plan has seen it: only a later save tells of another change.
    task.m_nServerPrint = recordPrint(server, m_session.userRole);
    task.m_strLastSaver = serverTask.m_strLastSaver;
    task.m_tServerDate2 = serverTask.m_tServerDate2;
}

void CPlanCommit::RollUpAncestors(const std::vector<qsizetype>& positions)
{
    if (positions.empty())
        return;
    CScheduleUpkeep(m_list, m_project.workCalendar()).rollUpAncestorsOf(positions);
}

void CPlanCommit::computeTotals(int& newTaskCount)
{
    if (m_baseline) {
        std::optional<qint32> start;
        std::optional<qint32> end;
        for (const TaskListRecord& r : m_serverPlan.records()) {
            if (isSummaryRecord(r))
                continue;
            m_changes.oldCost += TaggedText::toDouble(r.cost);
            // An undated task's time of 0 is no date, as the plan's own totals leave it out.
            if (r.plannedStart > 0)
                start = start ? std::min(*start, r.plannedStart) : r.plannedStart;
            if (r.plannedEnd > 0)
                end = end ? std::max(*end, r.plannedEnd) : r.plannedEnd;
        }
        m_changes.oldStart = fromRecordTime(start.value_or(0));
        m_changes.oldEnd = fromRecordTime(end.value_or(0));
    }

    newTaskCount = 0;
    for (const CTaskRecord& task : m_list) {
        if (task.m_bSummary)
            continue;
        m_changes.newCost += TaggedText::toDouble(task.m_strCost);
        if (task.m_tPlannedStart.isValid()
            && (!m_changes.newStart.isValid() || task.m_tPlannedStart < m_changes.newStart))
            m_changes.newStart = task.m_tPlannedStart;
        if (task.m_tPlannedEnd.isValid() && (!m_changes.newEnd.isValid() || task.m_tPlannedEnd > m_changes.newEnd))
            m_changes.newEnd = task.m_tPlannedEnd;
    }
    for (const CTaskRecord& task : m_list) {
        if (!isNewTask(task) || task.m_strName.isEmpty())
            continue;
        ++newTaskCount;
        if (m_baseline && !task.m_bSummary) {
            bool created = false;
            PlanChangeEntry& e = changeEntryFor(task.m_nTaskNo, created);
            e.kind = PlanChangeEntry::kNew;
            e.name = task.m_strName;
            e.oldStart = e.newStart = task.m_tPlannedStart;
            e.oldEnd = e.newEnd = task.m_tPlannedEnd;
            e.resourcesBefore = e.resourcesAfter = resourceIds(task.m_assignments);
        }
    }
}

bool CPlanCommit::createNewTasks(int newTaskCount)
{
    status(QStringLiteral("Building new tasks information"));
    step(kStageSteps);
    QList<TaskListRecord> records;
    QList<qsizetype> positions;
    try {
        records.reserve(newTaskCount);
        positions.reserve(newTaskCount);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const QString userId = m_session.userId;
    const QDateTime now = m_now();
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        if (!isNewTask(task) || task.m_strName.isEmpty())
            continue;
        records.append(CTaskRecordPacker::pack(task, PackVariant::New, userId, now));
        positions.append(pos);
    }
    step(kStageSteps);

    status(QStringLiteral("Saving new tasks to server"));
    int result = 0;
    const bool imported
        = m_server.ImportXL(records, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), result);
    // Whatever the outcome, the tasks the server numbered exist now: they keep their numbers, so the
    // one-by-one creation below only makes the rest and never a second copy.
    for (qsizetype i = 0; i < positions.size() && i < records.size(); ++i) {
        const int reportNo = records.at(i).reportNo;
        if (isTaskReport(reportNo)) {
            const CTaskList::TaskEdit edit = m_list.edit(positions.at(i));
            edit->m_nReportNo = reportNo;
            // Made by this plan, in a form a rewrite does not use: the rewrite below writes it whole.
            edit->m_nServerPrint = 0;
            edit->m_loadedFields = SavedFieldValues{};
            edit->m_loadedPredReports = {};
            edit->m_loadedAssignments.clear();
        }
    }
    if (!imported) {
        // Not a failure of the commit yet: the remaining tasks are created one by one below.
        m_log->forget();
        return true;
    }
    step(kStageSteps);
    return true;
}

void CPlanCommit::collectResourceChanges()
{
    const QList<AssignmentEntry> stored
        = m_serverPlan.assignmentsRead() ? m_serverPlan.assignments() : m_server.GetResourceAssignments(nullptr);
    // The entries of a task lie together; the first group of each report number is its stored list.
    QHash<int, QStringList> before;
    QSet<int> closed;
    int current = std::numeric_limits<int>::min();
    for (const AssignmentEntry& e : stored) {
        if (e.reportNo != current) {
            if (current != std::numeric_limits<int>::min())
                closed.insert(current);
            current = e.reportNo;
        }
        if (!closed.contains(e.reportNo))
            before[e.reportNo].append(e.resourceId);
    }

    for (const CTaskRecord& task : m_list) {
        QString beforeText;
        int beforeCount = 0;
        if (!isNewTask(task)) {
            const QStringList ids = before.value(task.m_nReportNo);
            for (const QString& id : ids)
                beforeText += id + QLatin1Char(',');
            beforeCount = static_cast<int>(ids.size());
        }
        const QString afterText = resourceIds(task.m_assignments);
        bool changed = beforeCount != static_cast<int>(task.m_assignments.size());
        for (const TaskResourceAssignment& a : task.m_assignments)
            changed = changed || !beforeText.contains(a.m_strResourceId + QLatin1Char(','));
        if (!changed)
            continue;
        bool created = false;
        PlanChangeEntry& e = changeEntryFor(task.m_nTaskNo, created);
        if (created) {
            e.kind = PlanChangeEntry::kChanged;
            e.name = task.m_strName;
            e.oldStart = e.newStart = task.m_tPlannedStart;
            e.oldEnd = e.newEnd = task.m_tPlannedEnd;
        }
        e.resourcesChanged = true;
        e.resourcesBefore = beforeText;
        e.resourcesAfter = afterText;
    }
}

void CPlanCommit::uploadTasks()
{
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        step(1);
        m_log->forget();
        // Only a task with something to write is edited, so the windows hear only of those.
        const CTaskRecord& current = m_list.at(pos);
        if (isNewTask(current) ? !current.m_strName.isEmpty()
                               : CTaskMerge::changedHere(current).any() || m_restore.contains(current.m_nReportNo)) {
            const CTaskList::TaskEdit edit = m_list.edit(pos);
            CTaskRecord& task = *edit;
            if (isNewTask(task) ? SubmitNewTask(task) : uploadChangedTask(task))
                refreshLoadedValues(task);
        }
    }
}

bool CPlanCommit::uploadChangedTask(CTaskRecord& task)
{
    // A task this session left as it loaded, took or last wrote it is never written: whatever the
    // server holds of it is newer.
    const SavedFieldSet here = CTaskMerge::changedHere(task);
    const bool restore = m_restore.contains(task.m_nReportNo);
    if (here.none() && !restore)
        return true;
    const TaskListRecord* server = FindServerRecord(task.m_nReportNo);
    TaskListRecord packed = CTaskMerge(m_session.userRole, m_session.userId).merged(task, here, server);
    const bool ownerEdited = here.test(indexOf(SavedField::Owner));
    const bool reviewerEdited = here.test(indexOf(SavedField::Reviewer));
    const int bits = m_serverPlan.records().isEmpty() ? kNoServerRecord : CompareWithServerRecord(packed);
    // Once a call went through, the record holds the packed fields: the next save then tells its own
    // write from another session's.
    bool written = false;
    const auto wrote = [&] {
        task.m_strLastSaver = m_session.userId;
        task.m_nServerPrint = storedPrint(packed, m_session.userRole);
        written = true;
    };

    if (bits & kRecordChanged) {
        int result = 0;
        if (!m_server.ModifyRecord(packed, result)) {
            // A task deleted on the server comes back only when the user said so.
            if (result != ombrix::kDeletedRecord || !restore) {
                m_log->note(QStringLiteral("%1: the task could not be saved").arg(describe(task)), result);
                return false;
            }
            int undeleted = 0;
            if (!m_server.UndeleteReport(task.m_nReportNo, undeleted)) {
                m_log->note(
                    QStringLiteral("%1: the deleted task could not be restored").arg(describe(task)), undeleted);
                return false;
            }
            if (!m_server.ModifyRecord(packed, result)) {
                m_log->note(QStringLiteral("%1: the task could not be saved").arg(describe(task)), result);
                return false;
            }
        }
        wrote();
    }
    if ((bits & kOwnerChanged) && ownerEdited && !task.m_strOwner.isEmpty()) {
        if (!AssignOwnerAndReviewer(task, 1))
            return false;
        wrote();
    }
    if ((bits & kReviewerChanged) && reviewerEdited && !task.m_strReviewer.isEmpty()) {
        if (!AssignOwnerAndReviewer(task, 2))
            return false;
        wrote();
    }
    if (bits & kReminderChanged) {
        int result = 0;
        if (!m_server.SetReminder(task.m_nReportNo, CTaskRecordPacker::recordTime(task.m_tReminder), result)) {
            m_log->note(QStringLiteral("%1: the reminder could not be set").arg(describe(task)), result);
            return false;
        }
        wrote();
    }
    if (!written && server)
        task.m_nServerPrint = recordPrint(*server, m_session.userRole);
    // What the server holds of the task is what it holds now.
    task.m_loadedFields = savedValuesOf(task);
    return true;
}

bool CPlanCommit::SubmitNewTask(CTaskRecord& task)
{
    const TaskListRecord record = CTaskRecordPacker::pack(task, PackVariant::Submit, m_session.userId);
    int reportNo = 0;
    if (!m_server.SubmitReport(record, QStringLiteral(" "), reportNo) || !isTaskReport(reportNo)) {
        // The task stays new (-1) and is tried again at the next save.
        m_log->note(
            QStringLiteral("%1: the new task could not be created").arg(describe(task)), reportNo < 0 ? reportNo : 0);
        return false;
    }
    task.m_nReportNo = reportNo;
    // Made by this plan, in a form a rewrite does not use: the next save rewrites it whole.
    task.m_strLastSaver = m_session.userId;
    task.m_nServerPrint = 0;
    task.m_loadedFields = SavedFieldValues{};
    task.m_loadedPredReports = {};
    task.m_loadedAssignments.clear();

    int result = 0;
    if (!m_server.SetActivityPlan(
            reportNo, record.plannedStart, record.plannedEnd, task.m_strPlannedDays, 100, result)) {
        m_log->note(QStringLiteral("%1: the dates of the new task could not be set").arg(describe(task)), result);
        return false;
    }
    if (!m_server.ModifyCost(reportNo, task.m_strCost)) {
        m_log->note(QStringLiteral("%1: the cost of the new task could not be set").arg(describe(task)), 0);
        return false;
    }
    const bool owner = !task.m_strOwner.isEmpty();
    const bool reviewer = !task.m_strReviewer.isEmpty();
    if ((owner || reviewer) && !AssignOwnerAndReviewer(task, owner && reviewer ? 3 : owner ? 1 : 2))
        return false;
    if (!m_server.ModifyReportStatus(
            reportNo, QStringLiteral(" "), static_cast<short>(task.m_nStatus + 1), QString(), result)) {
        m_log->note(QStringLiteral("%1: the status of the new task could not be set").arg(describe(task)), result);
        return false;
    }
    if (!m_server.ModifyVerifyStatus(
            reportNo, QStringLiteral(" "), static_cast<short>(task.m_nReviewStatus + 1), result)) {
        m_log->note(
            QStringLiteral("%1: the review status of the new task could not be set").arg(describe(task)), result);
        return false;
    }
    return true;
}

bool CPlanCommit::AssignOwnerAndReviewer(const CTaskRecord& task, int kind)
{
    int result = 0;
    if (kind & 1) {
        TaskListRecord record;
        record.reportNo = task.m_nReportNo;
        record.owner = CTaskRecordPacker::fitField(task.m_strOwner, 15);
        record.priority = static_cast<char>(task.m_nPriority);
        if (!m_server.AssignSolver(record, task.m_nPriority + 1, result)) {
            m_log->note(
                QStringLiteral("%1: the owner %2 could not be assigned").arg(describe(task), task.m_strOwner), result);
            return false;
        }
    }
    if (kind & 2) {
        if (!m_server.AssignVerifier(CTaskRecordPacker::fitField(task.m_strReviewer, 15), task.m_nReportNo, result)) {
            m_log->note(
                QStringLiteral("%1: the reviewer %2 could not be assigned").arg(describe(task), task.m_strReviewer),
                result);
            return false;
        }
    }
    return true;
}

int CPlanCommit::CompareWithServerRecord(TaskListRecord& p)
{
    const TaskListRecord* s = FindServerRecord(p.reportNo);
    if (!s)
        return kNoServerRecord;
    const int bits = bitsAgainst(p, *s, m_session.userRole);

    if (m_baseline && !isSummaryRecord(p) && (p.plannedStart != s->plannedStart || p.plannedEnd != s->plannedEnd)) {
        bool created = false;
        PlanChangeEntry& e = changeEntryFor(TaggedText::toInt(p.taskNumber), created);
        if (created) {
            e.kind = PlanChangeEntry::kChanged;
            e.name = p.name;
        }
        e.startChanged = e.startChanged || p.plannedStart != s->plannedStart;
        e.endChanged = e.endChanged || p.plannedEnd != s->plannedEnd;
        e.oldStart = fromRecordTime(s->plannedStart);
        e.newStart = fromRecordTime(p.plannedStart);
        e.oldEnd = fromRecordTime(s->plannedEnd);
        e.newEnd = fromRecordTime(p.plannedEnd);
    }
    return bits;
}

void CPlanCommit::saveAssignments()
{
    // Read again right before the write: a session of this user, which the lock does not keep out,
    // may have written the record since the save's read. What it changed there stays; where it
    // changed what this session changed too, its version stays (nobody is asked while the lock is
    // held).
    if (m_serverPlan.assignmentsRead()) {
        int result = kServerOk;
        QList<AssignmentEntry> fresh = m_server.GetResourceAssignments(&result);
        if (result == kServerOk) {
            m_serverPlan.setAssignments(std::move(fresh), true);
            for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
                const CTaskRecord& task = m_list.at(pos);
                if (isNewTask(task))
                    continue;
                const std::vector<TaskResourceAssignment> theirs = serverAssignmentsOf(task);
                if (RelationMerge::alike(theirs, task.m_loadedAssignments))
                    continue;
                const CTaskList::TaskEdit edit = m_list.edit(pos);
                std::vector<TaskResourceAssignment> merged
                    = RelationMerge::assignments(edit->m_loadedAssignments, edit->m_assignments, theirs, false);
                ownedBy(merged, edit->m_strOwner);
                edit->m_assignments = std::move(merged);
                edit->m_loadedAssignments = theirs;
            }
        }
    }
    // What each stored task is to hold: this plan's tasks their merged resources, the tasks another
    // session added (which this plan does not hold) what the server holds of them.
    QHash<int, QList<AssignmentEntry>> wanted;
    QList<int> planOrder;
    QSet<int> inPlan;
    for (const CTaskRecord& task : m_list) {
        if (isNewTask(task) || inPlan.contains(task.m_nReportNo))
            continue;
        inPlan.insert(task.m_nReportNo);
        planOrder.append(task.m_nReportNo);
        QList<AssignmentEntry>& entries = wanted[task.m_nReportNo];
        for (const TaskResourceAssignment& a : task.m_assignments)
            entries.append(AssignmentEntry{ task.m_nReportNo, a.m_strResourceId, a.m_nUnits, a.m_dCost, a.m_bOwner });
    }
    // The server's lines as they stand in its record (the read gives them last line first).
    QList<AssignmentEntry> stored;
    if (m_serverPlan.assignmentsRead()) {
        stored.reserve(m_serverPlan.assignments().size());
        for (qsizetype e = m_serverPlan.assignments().size() - 1; e >= 0; --e)
            stored.append(m_serverPlan.assignments().at(e));
        for (const AssignmentEntry& e : stored) {
            if (inPlan.contains(e.reportNo) || !isTaskReport(e.reportNo) || !staysOnServer(e.reportNo, inPlan))
                continue;
            const TaskListRecord* server = FindServerRecord(e.reportNo);
            AssignmentEntry kept = e;
            kept.owner = server && !server->owner.trimmed().isEmpty() && e.resourceId == server->owner.trimmed();
            wanted[e.reportNo].append(kept);
        }
    }
    // In the server's order, each task's lines where its first line stands; a task that had none
    // after them, in the plan's order. A save that changed nothing moves nothing.
    QList<AssignmentEntry> lines;
    lines.reserve(stored.size());
    QSet<int> placed;
    const auto place = [&](int reportNo) {
        if (placed.contains(reportNo))
            return;
        placed.insert(reportNo);
        if (const auto it = wanted.constFind(reportNo); it != wanted.constEnd())
            lines += *it;
    };
    for (const AssignmentEntry& e : stored)
        place(e.reportNo);
    for (int reportNo : planOrder)
        place(reportNo);

    // The owner's letter is never read back: a line is the same when all else it carries is.
    const auto sameLine = [](const AssignmentEntry& a, const AssignmentEntry& b) {
        return a.reportNo == b.reportNo && a.resourceId == b.resourceId && a.units == b.units
            && TaggedText::money(a.amount) == TaggedText::money(b.amount);
    };
    const bool unchanged = m_serverPlan.assignmentsRead() && lines.size() == stored.size()
        && std::equal(lines.begin(), lines.end(), stored.begin(), sameLine);
    m_log->forget();
    if (!unchanged && !m_server.SaveResourceAssignments(lines)) {
        m_log->note(QStringLiteral("The resource assignments could not be saved"), 0);
        return;
    }
    // What the server holds of each task's resources now.
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        if (!isNewTask(task) && !RelationMerge::alike(task.m_assignments, task.m_loadedAssignments))
            m_list.edit(pos)->m_loadedAssignments = task.m_assignments;
    }
}

void CPlanCommit::saveProjectInformation()
{
    CProjectInfo& info = m_project.projectInfo();
    if (!info.modified)
        return;
    m_log->forget();
    int result = 0;
    if (!m_server.SaveProjectInfo(&result)) {
        // Still modified, so the next save writes it again.
        m_log->note(QStringLiteral("The project information could not be saved"), result);
        return;
    }
    info.modified = false;
}

void CPlanCommit::savePredecessorLinks()
{
    // Read again right before the write, for the same reason as the assignments: each task's links
    // are then this session's changes on what the server holds at the write.
    {
        QList<PredecessorRecord> fresh;
        int count = 0;
        if (m_server.GetPredecessorList(fresh, count, true)) {
            m_serverPlan.setLinks(std::move(fresh));
        }
    }
    CTaskListHelper helper(m_list);
    QSet<int> inPlan;
    QHash<int, qsizetype> positionOf;
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const int reportNo = m_list.at(pos).m_nReportNo;
        if (isTaskReport(reportNo) && !inPlan.contains(reportNo)) {
            inPlan.insert(reportNo);
            positionOf.insert(reportNo, pos);
        }
    }
    // A link names a record that stays and is no summary in this plan.
    const auto linkable = [&](int reportNo) {
        if (!isTaskReport(reportNo) || !staysOnServer(reportNo, inPlan))
            return false;
        const auto it = positionOf.constFind(reportNo);
        return it == positionOf.constEnd() || !m_list.at(*it).m_bSummary;
    };
    const auto serverLinksOf = [this](int reportNo) { return m_serverPlan.predecessorsOf(reportNo); };

    QList<PredecessorRecord> links;
    // Each task's links as written: this session's changes on the server's.
    std::vector<std::pair<qsizetype, PredecessorReports>> written;
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        step(1);
        const CTaskRecord& task = m_list.at(pos);
        if (!isTaskReport(task.m_nReportNo) || positionOf.value(task.m_nReportNo) != pos)
            continue;
        PredecessorReports merged{};
        if (!task.m_bSummary) {
            std::vector<int> dropped;
            const PredecessorReports all = RelationMerge::predecessors(task.m_loadedPredReports,
                reportsOf(helper, task.m_preds), serverLinksOf(task.m_nReportNo), &dropped,
                [&positionOf](int r) { return positionOf.value(r, -1); });
            noteDroppedLinks(task.m_nReportNo, dropped);
            std::size_t used = 0;
            for (int reportNo : all)
                if (reportNo != task.m_nReportNo && linkable(reportNo))
                    merged[used++] = reportNo;
        }
        written.emplace_back(pos, merged);
        if (merged[0] == 0)
            continue;
        PredecessorRecord link;
        link.reportNo = task.m_nReportNo;
        for (std::size_t i = 0; i < merged.size(); ++i)
            link.predecessors[i] = merged[i];
        links.append(link);
    }
    // The links of tasks this plan does not hold (another session's new ones) stay as the server has them.
    for (qsizetype i = 0; i < m_serverPlan.links().size(); ++i) {
        const PredecessorRecord& theirs = m_serverPlan.links().at(i);
        if (inPlan.contains(theirs.reportNo) || m_serverPlan.firstLinkOf(theirs.reportNo) != i
            || !linkable(theirs.reportNo))
            continue;
        PredecessorRecord link;
        link.reportNo = theirs.reportNo;
        std::size_t used = 0;
        for (int reportNo : theirs.predecessors)
            if (reportNo != theirs.reportNo && linkable(reportNo))
                link.predecessors[used++] = reportNo;
        if (used > 0)
            links.append(link);
    }
    // In the server's order of records, a task newly linked after them: a save that changed no link
    // moves none, and writes none.
    {
        QHash<int, qsizetype> wanted;
        for (qsizetype i = 0; i < links.size(); ++i)
            wanted.insert(links.at(i).reportNo, i);
        QList<PredecessorRecord> ordered;
        ordered.reserve(links.size());
        QSet<int> placed;
        for (const PredecessorRecord& theirs : m_serverPlan.links())
            if (const auto it = wanted.constFind(theirs.reportNo);
                it != wanted.constEnd() && !placed.contains(theirs.reportNo)) {
                placed.insert(theirs.reportNo);
                ordered.append(links.at(*it));
            }
        for (const PredecessorRecord& link : links)
            if (!placed.contains(link.reportNo))
                ordered.append(link);
        links = std::move(ordered);
    }
    // The records that link anything, as the server compares them: who, and after whom.
    const auto linking = [](const QList<PredecessorRecord>& list) {
        std::vector<std::pair<int, PredecessorReports>> kept;
        for (const PredecessorRecord& r : list)
            if (r.reportNo != 0
                && std::any_of(r.predecessors.begin(), r.predecessors.end(), [](int p) { return p != 0; }))
                kept.emplace_back(r.reportNo, r.predecessors);
        return kept;
    };
    const bool unchanged = linking(links) == linking(m_serverPlan.links());
    if (links.isEmpty())
        links.append(PredecessorRecord{});
    m_log->forget();
    int result = 0;
    if (!unchanged && !m_server.SetPredecessorList(links, result)) {
        m_log->note(QStringLiteral("The predecessor links could not be saved"), result);
        return;
    }

    // The plan shows the links the server holds now, and holds them as loaded.
    for (const auto& [pos, merged] : written) {
        const CTaskRecord& task = m_list.at(pos);
        TaskPredecessors shown;
        PredecessorReports loaded{};
        int slot = 0;
        for (int reportNo : merged) {
            const auto it = positionOf.constFind(reportNo);
            if (reportNo == 0 || it == positionOf.constEnd())
                continue;
            shown.taskNo[static_cast<std::size_t>(slot)] = m_list.at(*it).m_nTaskNo;
            shown.setName(slot, m_list.at(*it).m_strName);
            loaded[static_cast<std::size_t>(slot)] = reportNo;
            ++slot;
        }
        const bool sameShown = samePredecessors(reportsOf(helper, task.m_preds), loaded);
        if (sameShown && task.m_loadedPredReports == loaded)
            continue;
        const CTaskList::TaskEdit edit = m_list.edit(pos);
        if (!sameShown)
            edit->m_preds = shown;
        edit->m_loadedPredReports = loaded;
    }
}

void CPlanCommit::noteDroppedLinks(int reportNo, const std::vector<int>& dropped)
{
    if (dropped.empty())
        return;
    std::vector<int>& noted = m_droppedLinks[reportNo];
    for (int r : dropped)
        if (std::find(noted.begin(), noted.end(), r) == noted.end())
            noted.push_back(r);
}

QStringList CPlanCommit::droppedLinkLines() const
{
    if (m_droppedLinks.isEmpty())
        return {};
    QHash<int, qsizetype> positionOf;
    for (qsizetype pos = m_list.count() - 1; pos >= 0; --pos)
        positionOf.insert(m_list.at(pos).m_nReportNo, pos);
    const auto name = [&](int reportNo) {
        if (const auto it = positionOf.constFind(reportNo); it != positionOf.constEnd())
            return describe(m_list.at(*it));
        const TaskListRecord* server = FindServerRecord(reportNo);
        return server ? QStringLiteral("Task %1 \"%2\"").arg(server->taskNumber.trimmed(), server->name)
                      : QStringLiteral("Task record %1").arg(reportNo);
    };
    std::vector<std::pair<int, QString>> lines; // by the task's number, as the plan lists them
    for (auto it = m_droppedLinks.constBegin(); it != m_droppedLinks.constEnd(); ++it) {
        QStringList predecessors;
        for (int r : it.value()) {
            QString text = name(r);
            text[0] = text[0].toLower();
            predecessors.append(text);
        }
        const auto at = positionOf.constFind(it.key());
        lines.emplace_back(at == positionOf.constEnd() ? 0 : m_list.at(*at).m_nTaskNo,
            name(it.key())
                + (predecessors.size() == 1 ? QStringLiteral(": the link from %1 was not kept")
                                            : QStringLiteral(": the links from %1 were not kept"))
                      .arg(predecessors.join(QStringLiteral(", "))));
    }
    std::sort(lines.begin(), lines.end());
    QStringList texts;
    for (const auto& line : lines)
        texts.append(line.second);
    return texts;
}

void CPlanCommit::deleteQueuedRecords()
{
    QList<int>& queued = m_project.deletedReports();
    const QList<int> entries = queued;
    for (int reportNo : entries) {
        step(1);
        // A task that never reached the server waits until the plan window closes; the reserved
        // records are never deleted from here.
        if (!isTaskReport(reportNo))
            continue;
        m_log->forget();
        TaskListRecord record;
        int result = 0;
        const bool read = m_server.RecordDetails(reportNo, record, result);
        // A record deleted already (by another session, or by a save that queued it twice) is what
        // the deletion wants, not a failure.
        if (!m_server.DeleteReport(reportNo, result) && result != ombrix::kDeletedRecord) {
            m_log->note(QStringLiteral("The task record %1 could not be deleted").arg(reportNo), result);
            continue;
        }
        m_log->forget();
        queued.removeOne(reportNo);
        m_project.deletedTasks().remove(reportNo);
        const int taskNo = TaggedText::toInt(record.taskNumber);
        if (m_baseline && read && taskNo > 0)
            m_changes.deleted.prepend(DeletedTaskEntry{ taskNo, record.name });
    }
}

PlanChangeEntry& CPlanCommit::changeEntryFor(int taskNo, bool& created)
{
    QList<PlanChangeEntry>& list = m_changes.changes;
    auto it = std::lower_bound(
        list.begin(), list.end(), taskNo, [](const PlanChangeEntry& e, int n) { return e.taskNo < n; });
    created = it == list.end() || it->taskNo != taskNo;
    if (created) {
        PlanChangeEntry e;
        e.taskNo = taskNo;
        it = list.insert(it, e);
    }
    return *it;
}

void CPlanCommit::status(const QString& text)
{
    if (m_progress)
        m_progress->setStatus(text);
}

void CPlanCommit::step(int count)
{
    if (m_progress)
        m_progress->step(count);
}

QString CPlanCommit::describe(const CTaskRecord& task) const
{
    return QStringLiteral("Task %1 \"%2\"").arg(task.m_nTaskNo).arg(task.m_strName);
}

} // namespace dravik
