#include "planstore/plan_save.h"
#include "planstore/plan_merge.h"
#include "planstore/plan_merge_rules.h"

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/model/merge_rounds.h"
#include "core/model/project_info_record.h"
#include "core/model/report_positions.h"
#include "core/model/task_links.h"
#include "core/prompt.h"
#include "core/server/record_last_saved.h"
#include "core/server/server_call.h"
#include "core/server/server_call_wait.h"
#include "core/server/project_update_lock.h"
#include "core/server/update_lock_holder.h"
#include "core/server/server_error.h"
#include "core/model/open_project.h"
#include "core/session.h"
#include "core/text/tagged_text.h"
#include "core/text/wire_time.h"
#include "core/model/task_list_helper.h"
#include "planstore/plan_save_progress.h"
#include "planstore/save_failure_log.h"
#include "planstore/task_saved_fields.h"
#include "platform/memory/freed_memory.h"
#include "core/model/plan_rights.h"
#include "core/model/work_calendar.h"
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
#include "planstore/plan_writes.h"
#include "planstore/server_call_plan_server.h"

#include <QLocale>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <utility>
#include <variant>

namespace dravik {

namespace {

// Each stage heading moves the bar by this much.
constexpr int kStageSteps = 5;

// The fixed part of the bar's range (seven stage headings), to which each task adds two steps and each
// queued deletion one.
constexpr int kFixedSteps = 35;

int progressRange(const CTaskList& list, const QList<int>& deletions)
{
    return static_cast<int>(kFixedSteps + 2 * list.count() + deletions.size());
}

bool isSummaryRecord(const TaskListRecord& record)
{
    return record.summary.compare(QLatin1String("summary"), Qt::CaseInsensitive) == 0;
}

// A record's planned date as the plan holds it, so that it compares with the plan's own dates.
QDateTime fromRecordTime(qint32 seconds)
{
    return seconds > 0 ? WireTime::midnightOf(WireTime::dayOf(seconds)) : QDateTime::fromSecsSinceEpoch(seconds);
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
    if (bits & int(TaskFieldChange::Owner)) {
        if (p.owner.isEmpty())
            bits |= int(TaskFieldChange::Record);
    } else if (s.firstTime < p.firstTime) {
        bits |= int(TaskFieldChange::Record);
    }
    return bits;
}

} // namespace

using namespace plan_merge_rules;

PlanSave::PlanSave(COpenProject& project, const Session& session)
    : m_project(project)
    , m_session(session)
    , m_ownServer(std::make_unique<ServerCallPlanServer>())
    , m_server(*m_ownServer)
    , m_list(project.taskList())
    , m_now([] { return QDateTime::currentDateTime(); })
{
}

PlanSave::PlanSave(COpenProject& project, const Session& session, PlanServer& server)
    : m_project(project)
    , m_session(session)
    , m_server(server)
    , m_list(project.taskList())
    , m_now([] { return QDateTime::currentDateTime(); })
{
}

PlanSave::~PlanSave() = default;

void PlanSave::setServerRecords(QList<TaskListRecord> records)
{
    m_serverPlan.setRecords(std::move(records));
}

const TaskListRecord* PlanSave::FindServerRecord(int reportNo) const
{
    return m_serverPlan.findRecord(reportNo);
}

PlanSave::Outcome PlanSave::run()
{
    const Outcome outcome = save();
    // What the save read and merged is as large as the plan, and the allocator would keep its memory
    // for reuse long after the save: it is let go of whichever way the save ended, and given back.
    m_serverPlan.clear();
    m_merged = PlanMergeResult{};
    platform::returnFreedMemory();
    return outcome;
}

PlanSave::Outcome PlanSave::save()
{
    // One Cancel of the waiting window stops the rest of the save's calls too; each one left is told
    // as not saved, and the plan stays modified.
    const ServerCallBatch calls;
    m_failures.clear();
    m_changes = PlanSaveChanges{};
    if (!planChangeAllowed(m_session, m_project)) {
        showMessage(QStringLiteral("You are not allowed to change the plan of this project."), PromptIcon::Information);
        return Outcome::Refused;
    }
    // Checking, reading and merging a large plan takes seconds: the progress shows before them, and
    // steps out of the way of every box the save shows.
    const PromptAside aside = progressAside(m_progress);
    const ProgressClosing closing(m_progress);
    if (m_progress)
        m_progress->start(progressRange(m_list, m_project.deletedReports()), QStringLiteral("Saving Plan"),
            QStringLiteral("Please wait while your plan is saved"), QStringLiteral("Saving Plan"));
    if (!confirmStorableTexts())
        return Outcome::Declined;
    m_baseline = m_project.baselineSaved();

    // The writes below carry what the merge decided on the read before them, and no other user's
    // write comes between the two: the project's update lock is held from that read to the last
    // write.
    PlanUpdateLock lock(m_server);
    if (const std::optional<Outcome> stopped = readAndMerge(lock))
        return *stopped;

    SaveFailureLog log;
    m_log = &log;
    const bool written = writeMergedPlan();
    if (!written) {
        m_log = nullptr;
        log.uninstall();
        if (m_progress)
            m_progress->finish();
        // Nobody waits on this box: the lock goes first.
        lock.release();
        announceCalendar();
        showMessage(QStringLiteral("Memory cannot be allocated to commit tasks"), PromptIcon::Error);
        return Outcome::Stopped;
    }
    // Read while the lock still keeps other users' writes out: a plan read half way would show less
    // than the server holds.
    if (log.isEmpty() && m_merged.reloadAfter)
        reloadPlan();
    lock.release();
    // The project information is a record of its own, which its writer merges under a lock of its own
    // and may ask about: it is saved after the plan's lock is given back, as no lock is held while a
    // question waits.
    saveProjectInformation();
    m_log = nullptr;
    log.uninstall();
    if (m_progress)
        m_progress->finish();
    return endOfSave(log);
}

PlanSave::Outcome PlanSave::endOfSave(const SaveFailureLog& log)
{
    m_failures = log.failures();

    if (m_baseline && m_riskStep && !m_changes.isEmpty())
        m_riskStep->run(m_changes);
    else if (m_riskStep)
        m_riskStep->appendKept();
    const QStringList dropped = droppedLinkLines();
    // Told now that no lock is held: the resources the save took off the tasks that named them.
    if (!m_merged.resourcesTakenOff.isEmpty())
        showMessage(m_merged.resourcesTakenOff, PromptIcon::Warning);
    if (!m_merged.reversedDates.isEmpty())
        showMessage(m_merged.reversedDates, PromptIcon::Warning);
    announceCalendar();
    m_serverPlan.clear();
    m_merged = PlanMergeResult{};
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

std::optional<PlanSave::Outcome> PlanSave::readAndMerge(PlanUpdateLock& lock, int regrants)
{
    // A merge that asked the user decided on a read older than the answer, and let the lock go while
    // the question was open: the plan is read and merged again, and only what changed on the server
    // since is asked about.
    PlanMerge merge(m_project, m_session.userRole, m_session.userId, m_serverPlan);
    for (int round = 0;; ++round) {
        if (round == kMostMergeRounds) {
            showMessage(QStringLiteral("The plan was not saved: other sessions kept saving the tasks you changed "
                                       "while you were asked about them.\nYour changes are kept; save again."),
                PromptIcon::Warning);
            return Outcome::Stopped;
        }
        int result = 0;
        if (!lock.take(result))
            return lockNotTaken(result);
        status(QStringLiteral("Reading the plan from the server"));
        if (!readServerPlan(lock))
            return Outcome::Stopped;
        status(QStringLiteral("Merging your changes with the plan on the server"));
        const QList<PlanConflict>& conflicts = merge.takeTheirs();
        const bool asked = !conflicts.isEmpty();
        merge.settle(asked && keepMine(lock, conflicts, merge.taskList()));
        if (!asked)
            break;
    }
    // Written only under this program's own grant: a grant of another PC of this user that landed since,
    // or an unlock between, would let this merge overwrite a change made meanwhile. Nothing is written;
    // the lock is taken again and the plan read and merged again.
    if (!lock.stillGranted()) {
        lock.release();
        if (regrants == kMostMergeRounds) {
            showMessage(QStringLiteral("The plan was not saved: right before its writes the server no longer named "
                                       "this session as the holder of the project's update lock.\nYour changes are "
                                       "kept; save again."),
                PromptIcon::Warning);
            return Outcome::Stopped;
        }
        return readAndMerge(lock, regrants + 1);
    }
    return takeMergedPlan(lock, merge.takeResult());
}

PlanSave::Outcome PlanSave::lockNotTaken(int result)
{
    if (result == kProjectLocked)
        return refusedByLock();
    if (result == ombrix::kHeldByOwnProgram) {
        showMessage(ProjectUpdateLock::ownProgramRefusalText(QStringLiteral("plan")), PromptIcon::Information);
        return Outcome::Locked;
    }
    // The user's own Cancel, not the server's refusal.
    if (result == ombrix::kWaitCancelled) {
        showMessage(ProjectUpdateLock::cancelledText(QStringLiteral("plan")), PromptIcon::Information);
        return Outcome::Stopped;
    }
    if (result == ombrix::kOwnProgramWaitCancelled) {
        showMessage(ProjectUpdateLock::ownProgramCancelledText(QStringLiteral("plan")), PromptIcon::Information);
        return Outcome::Stopped;
    }
    showMessage(
        ProjectUpdateLock::failedText(QStringLiteral("plan"), m_session.serverHost, result), PromptIcon::Warning);
    return Outcome::Stopped;
}

std::optional<PlanSave::Outcome> PlanSave::takeMergedPlan(PlanUpdateLock& lock, PlanMergeResult merged)
{
    CTaskList& plan = merged.plan->taskList();
    merged.resourcesTakenOff = PlanReferences(plan, merged.plan->workCalendar()).keepToServerResources(m_serverPlan);
    if (const QString unstorable = TaskRecordPacker::refusal(plan); !unstorable.isEmpty()) {
        // Nobody waits on these boxes: the lock goes first.
        lock.release();
        if (!merged.resourcesTakenOff.isEmpty())
            showMessage(merged.resourcesTakenOff, PromptIcon::Warning);
        showMessage(unstorable + QStringLiteral(" The plan was not saved."), PromptIcon::Warning);
        return Outcome::Stopped;
    }
    // The save writes from here on: the merged plan takes the session's place at once, and the writes
    // work on it there.
    m_calendarChanged = merged.plan->swapInto(m_project);
    merged.plan.reset();
    m_merged = std::move(merged);
    return std::nullopt;
}

bool PlanSave::writeMergedPlan()
{
    if (m_progress) {
        m_progress->start(progressRange(m_list, m_project.deletedReports()), QStringLiteral("Saving Plan"),
            QStringLiteral("Please wait while your plan is saved"), QStringLiteral("Saving Plan"));
    }

    int newTaskCount = 0;
    computeTotals(newTaskCount);
    if (newTaskCount > 0 && !createNewTasks(newTaskCount))
        return false;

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

    return true;
}

bool PlanSave::confirmStorableTexts()
{
    std::vector<const TaskField*> checked;
    for (const TaskField& field : taskFields())
        if (field.sets & unsigned(TaskFieldSet::CodePageChecked))
            checked.push_back(&field);
    CodePageCheck check;
    // Nearly every text is storable: a task is named only for one that is not.
    for (const CTaskRecord& task : m_list)
        for (const TaskField* field : checked)
            if (!unstorableCharacters(task.*field->typedText).isEmpty())
                check.add(describe(task) + QStringLiteral(", ") + QString::fromLatin1(field->checkedAs),
                    task.*field->typedText);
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
        if (std::all_of(checked.begin(), checked.end(),
                [&](const TaskField* field) { return storedForm(task.*field->typedText) == task.*field->typedText; }))
            continue;
        CTaskList::TaskEdit edit = m_list.edit(i);
        for (const TaskField* field : checked)
            (*edit).*field->typedText = storedForm((*edit).*field->typedText);
    }
    keepStoredForm(m_project.projectInfo());
    return true;
}

bool PlanSave::readServerPlan(PlanUpdateLock& lock)
{
    const std::optional<ServerPlan::ReadFailure> failed = m_serverPlan.read(m_server, m_session);
    // Nobody waits on the box that tells it: the lock goes first.
    if (failed)
        lock.release();
    if (failed && !failed->told)
        showMessage(QStringLiteral("The plan could not be saved.\nCould not get %1 from the server '%2', error "
                                   "returned is '%3'")
                        .arg(failed->what, m_session.serverHost)
                        .arg(failed->code),
            PromptIcon::Warning);
    return !failed;
}

PlanSave::Outcome PlanSave::refusedByLock()
{
    QString user;
    QString machine;
    int since = 0;
    int result = ombrix::kLocalFailure;
    m_server.GetLockStatus(user, machine, since, result);
    // In the words of every save another user's lock refuses; a holder the answer does not name is
    // told as another user, never as nobody: only a named holder carries a user.
    const UpdateLockHolder holder = UpdateLockHolder::fromStatus(result, user, machine, since);
    showMessage(ProjectUpdateLock::refusalText(
                    QStringLiteral("plan"), holder.user, holder.machine, static_cast<int>(holder.since)),
        PromptIcon::Information);
    return Outcome::Locked;
}

bool PlanSave::keepMine(PlanUpdateLock& lock, const QList<PlanConflict>& conflicts, const CTaskList& merging)
{
    // Never held while the user thinks: the answer is followed by another read and merge.
    lock.release();
    // Overwriting someone else's work is the answer that loses data, so it is never the default.
    return prompt().message(QString(), planConflictQuestion(conflicts, merging), PromptButtons::YesNo,
               PromptIcon::Warning, PromptAnswer::No)
        == PromptAnswer::Yes;
}

void PlanSave::announceCalendar()
{
    // The windows whose dates follow the calendar hear of the one the plan took from the server.
    if (std::exchange(m_calendarChanged, false))
        m_project.announceCalendarChanged();
}

void PlanSave::reloadPlan()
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

void PlanSave::computeTotals(int& newTaskCount)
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

bool PlanSave::createNewTasks(int newTaskCount)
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
        records.append(TaskRecordPacker::pack(task, PackVariant::New, userId, now));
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
            edit->m_baseFields.forgetRecord();
            edit->m_basePredReports = {};
            edit->m_baseAssignments.clear();
        }
    }
    if (!imported) {
        // Not a failure of the save yet: the remaining tasks are created one by one below.
        m_log->forget();
        return true;
    }
    step(kStageSteps);
    return true;
}

void PlanSave::collectResourceChanges()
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

void PlanSave::uploadTasks()
{
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        step(1);
        m_log->forget();
        // Only a task with something to write is edited, so the windows hear only of those.
        const CTaskRecord& current = m_list.at(pos);
        if (isNewTask(current)
                ? !current.m_strName.isEmpty()
                : TaskMerge::changedInMine(current).any() || m_merged.restored.contains(current.m_nReportNo)) {
            const CTaskList::TaskEdit edit = m_list.edit(pos);
            CTaskRecord& task = *edit;
            // Once a task's calls all went through, the server holds what the task holds: that becomes
            // its base, so a later edit (a change back included) is told apart from an untouched value.
            if (isNewTask(task) ? SubmitNewTask(task) : uploadChangedTask(task))
                setBaseAsWritten(task);
        }
    }
}

bool PlanSave::uploadChangedTask(CTaskRecord& task)
{
    // A task this session left as it loaded, took or last wrote it is never written: whatever the
    // server holds of it is newer.
    const SavedFieldSet here = TaskMerge::changedInMine(task);
    const bool restore = m_merged.restored.contains(task.m_nReportNo);
    if (here.none() && !restore)
        return true;
    const TaskListRecord* server = FindServerRecord(task.m_nReportNo);
    TaskListRecord packed = TaskMerge(m_session.userRole, m_session.userId).merged(task, here, server);
    const bool ownerEdited = here.test(indexOf(SavedField::Owner));
    const bool reviewerEdited = here.test(indexOf(SavedField::Reviewer));
    const int bits
        = m_serverPlan.records().isEmpty() ? int(TaskFieldChange::NoServerRecord) : CompareWithServerRecord(packed);
    // Once a call went through, the record holds the packed fields: the next save then tells its own
    // write from another session's.
    bool written = false;
    const auto wrote = [&] {
        task.m_strLastSaver = m_session.userId;
        task.m_nServerPrint = storedPrint(packed, m_session.userRole);
        written = true;
    };

    if (bits & int(TaskFieldChange::Record)) {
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
    if ((bits & int(TaskFieldChange::Owner)) && ownerEdited && !task.m_strOwner.isEmpty()) {
        if (!AssignOwnerAndReviewer(task, 1))
            return false;
        wrote();
    }
    if ((bits & int(TaskFieldChange::Reviewer)) && reviewerEdited && !task.m_strReviewer.isEmpty()) {
        if (!AssignOwnerAndReviewer(task, 2))
            return false;
        wrote();
    }
    if (bits & int(TaskFieldChange::Reminder)) {
        int result = 0;
        if (!m_server.SetReminder(task.m_nReportNo, TaskRecordPacker::recordTime(task.m_tReminder), result)) {
            m_log->note(QStringLiteral("%1: the reminder could not be set").arg(describe(task)), result);
            return false;
        }
        wrote();
    }
    if (!written && server)
        task.m_nServerPrint = recordPrint(*server, m_session.userRole);
    // What the server holds of the task is what it holds now.
    setBaseToCurrent(task);
    return true;
}

bool PlanSave::SubmitNewTask(CTaskRecord& task)
{
    const TaskListRecord record = TaskRecordPacker::pack(task, PackVariant::Submit, m_session.userId);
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
    task.m_baseFields.forgetRecord();
    task.m_basePredReports = {};
    task.m_baseAssignments.clear();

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

bool PlanSave::AssignOwnerAndReviewer(const CTaskRecord& task, int kind)
{
    int result = 0;
    if (kind & 1) {
        TaskListRecord record;
        record.reportNo = task.m_nReportNo;
        record.owner = TaskRecordPacker::fitField(task.m_strOwner, 15);
        record.priority = static_cast<char>(task.m_nPriority);
        if (!m_server.AssignSolver(record, task.m_nPriority + 1, result)) {
            m_log->note(
                QStringLiteral("%1: the owner %2 could not be assigned").arg(describe(task), task.m_strOwner), result);
            return false;
        }
    }
    if (kind & 2) {
        if (!m_server.AssignVerifier(TaskRecordPacker::fitField(task.m_strReviewer, 15), task.m_nReportNo, result)) {
            m_log->note(
                QStringLiteral("%1: the reviewer %2 could not be assigned").arg(describe(task), task.m_strReviewer),
                result);
            return false;
        }
    }
    return true;
}

int PlanSave::CompareWithServerRecord(TaskListRecord& p)
{
    const TaskListRecord* s = FindServerRecord(p.reportNo);
    if (!s)
        return int(TaskFieldChange::NoServerRecord);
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

void PlanSave::saveAssignments()
{
    const std::optional<QList<AssignmentEntry>> lines
        = PlanWrites(m_list, m_serverPlan, m_project.deletedReports()).assignmentLines();
    m_log->forget();
    if (lines && !m_server.SaveResourceAssignments(*lines)) {
        m_log->note(QStringLiteral("The resource assignments could not be saved"), 0);
        return;
    }
    // What the server holds of each task's resources now.
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        if (!isNewTask(task) && !RelationMerge::alike(task.m_assignments, task.m_baseAssignments))
            m_list.edit(pos)->m_baseAssignments = task.m_assignments;
    }
}

void PlanSave::saveProjectInformation()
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

void PlanSave::savePredecessorLinks()
{
    const PlanWrites::Links links
        = PlanWrites(m_list, m_serverPlan, m_project.deletedReports()).links(m_merged.linksNotShown);
    step(static_cast<int>(m_list.count()));
    m_log->forget();
    int result = 0;
    if (!links.unchanged && !m_server.SetPredecessorList(links.records, result)) {
        m_log->note(QStringLiteral("The predecessor links could not be saved"), result);
        return;
    }

    // The plan shows the links the server holds now, and makes them its base.
    const CTaskListHelper helper(m_list);
    const ReportPositions positionOf(m_list);
    for (const auto& [pos, merged] : links.written) {
        const CTaskRecord& task = m_list.at(pos);
        const auto [shown, loaded]
            = gridPredecessors(task, merged, m_list, [&positionOf](int r) { return positionOf.find(r); });
        const bool sameShown = samePredecessors(reportsOf(helper, task.m_preds), loaded);
        if (sameShown && task.m_basePredReports == loaded)
            continue;
        const CTaskList::TaskEdit edit = m_list.edit(pos);
        if (!sameShown)
            edit->m_preds = shown;
        edit->m_basePredReports = loaded;
    }
}

QStringList PlanSave::droppedLinkLines() const
{
    if (m_merged.droppedLinks.isEmpty())
        return {};
    const ReportPositions positionOf(m_list);
    const auto name = [&](int reportNo) {
        if (const qsizetype at = positionOf.find(reportNo); at >= 0)
            return describe(m_list.at(at));
        const TaskListRecord* server = FindServerRecord(reportNo);
        return server ? QStringLiteral("Task %1 \"%2\"").arg(server->taskNumber.trimmed(), server->name)
                      : QStringLiteral("Task record %1").arg(reportNo);
    };
    std::vector<std::pair<int, QString>> lines; // by the task's number, as the plan lists them
    for (auto it = m_merged.droppedLinks.constBegin(); it != m_merged.droppedLinks.constEnd(); ++it) {
        QStringList predecessors;
        for (int r : it.value()) {
            QString text = name(r);
            text[0] = text[0].toLower();
            predecessors.append(text);
        }
        const qsizetype at = positionOf.find(it.key());
        lines.emplace_back(at < 0 ? 0 : m_list.at(at).m_nTaskNo,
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

void PlanSave::deleteQueuedRecords()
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

PlanChangeEntry& PlanSave::changeEntryFor(int taskNo, bool& created)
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

void PlanSave::status(const QString& text)
{
    if (m_progress)
        m_progress->setStatus(text);
}

void PlanSave::step(int count)
{
    if (m_progress)
        m_progress->step(count);
}

QString PlanSave::describe(const CTaskRecord& task) const
{
    return QStringLiteral("Task %1 \"%2\"").arg(task.m_nTaskNo).arg(task.m_strName);
}

} // namespace dravik
