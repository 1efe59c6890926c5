#include "plan/plan_commit.h"

#include "core/model/assignment_record.h"
#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/model/project_info_record.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/server/server_call_wait.h"
#include "core/model/open_project.h"
#include "core/session.h"
#include "core/text/tagged_text.h"
#include "core/model/task_list_helper.h"
#include "core/model/task_list_queries.h"
#include "core/model/task_saved_fields.h"
#include "plan/commit_failure_log.h"
#include "plan/commit_progress.h"
#include "core/model/plan_rights.h"
#include "plan/schedule_upkeep.h"
#include "plan/task_merge.h"
#include "plan/task_record_packer.h"
#include "serverapi/wire/result_codes.h"
#include "shell/plan_loader.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <limits>
#include <new>
#include <optional>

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

// The print of a packed record once the server has it: texts as the wire carries them.
std::size_t storedPrint(TaskListRecord r)
{
    for (QString* text : { &r.taskNumber, &r.name, &r.summary, &r.cost, &r.plannedDuration, &r.owner, &r.reviewer })
        *text = storedForm(*text);
    return CTaskListHelper::recordPrint(r);
}

// The change bits of a packed record P against its server record S. P takes the server's status
// and review status first: the plan never changes them.
int bitsAgainst(TaskListRecord& p, const TaskListRecord& s, int userRole)
{
    p.status = s.status;
    p.reviewStatus = s.reviewStatus;

    int bits = 0;
    if (!sameText(p.name, s.name) || !sameText(p.taskNumber, s.taskNumber) || !sameText(p.summary, s.summary)
        || !sameText(p.cost, s.cost) || p.milestone != s.milestone || p.priority != s.priority
        || p.outlineLevel != s.outlineLevel || p.flags != s.flags || !sameText(p.plannedDuration, s.plannedDuration)
        || p.plannedStart != s.plannedStart || p.plannedEnd != s.plannedEnd)
        bits |= CPlanCommit::kRecordChanged;

    const int slot = CTaskMerge::reminderSlotOf(userRole);
    if (slot >= 0 && s.reminderTimes[slot] != p.reminderTimes[4])
        bits |= CPlanCommit::kReminderChanged;

    if (!sameText(p.owner, s.owner)) {
        bits |= CPlanCommit::kOwnerChanged;
        if (p.owner.isEmpty())
            bits |= CPlanCommit::kRecordChanged;
    } else if (s.firstTime < p.firstTime) {
        bits |= CPlanCommit::kRecordChanged;
    }
    if (!sameText(p.reviewer, s.reviewer))
        bits |= CPlanCommit::kReviewerChanged;
    return bits;
}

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

} // namespace

CPlanCommit::CPlanCommit(COpenProject& project, const Session& session)
    : m_project(project)
    , m_session(session)
    , m_list(project.taskList())
    , m_now([] { return QDateTime::currentDateTime(); })
{
}

CPlanCommit::~CPlanCommit() = default;

void CPlanCommit::setServerRecords(QList<TaskListRecord> records)
{
    m_serverRecords = std::move(records);
    m_serverIndex.clear();
    m_serverIndex.reserve(m_serverRecords.size());
    // Backwards, so that the first record of a report number is the one kept.
    for (qsizetype i = m_serverRecords.size() - 1; i >= 0; --i)
        m_serverIndex.insert(m_serverRecords.at(i).reportNo, i);
}

const TaskListRecord* CPlanCommit::FindServerRecord(int reportNo) const
{
    const auto it = m_serverIndex.constFind(reportNo);
    return it == m_serverIndex.constEnd() ? nullptr : &m_serverRecords.at(*it);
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
    if (!confirmStorableTexts())
        return Outcome::Declined;
    if (!readServerPlan())
        return Outcome::Stopped;
    m_baseline = m_project.baselineSaved();
    settleChangesElsewhere();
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

    QList<AssignmentEntry> assignments;
    uploadTasks(assignments);
    saveAssignments(assignments);

    status(QStringLiteral("Saving Predecessor information"));
    step(kStageSteps);
    saveProjectInformation();
    savePredecessorLinks();

    status(QStringLiteral("Saving deleted tasks"));
    step(kStageSteps);
    deleteQueuedRecords();

    if (m_progress)
        m_progress->finish();
    m_log = nullptr;
    log.uninstall();

    if (m_baseline && m_riskStep && !m_changes.isEmpty())
        m_riskStep->run(m_changes);

    m_serverRecords.clear();
    m_serverIndex.clear();
    m_failures = log.failures();
    if (!log.isEmpty()) {
        showMessage(log.summary(), PromptIcon::Warning);
        return Outcome::Incomplete;
    }
    return Outcome::Saved;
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
    CServerCall call;
    if (!call.ListReports(records, count)) {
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
    return true;
}

void CPlanCommit::settleChangesElsewhere()
{
    const CTaskMerge merge(m_session.userRole, m_session.userId);
    // A task both sides changed: what this plan changed that the server now holds otherwise, and what
    // the other session changed.
    struct BothChanged {
        qsizetype pos;
        SavedFieldSet here;
        SavedFieldSet there;
        CTaskRecord serverTask;
        const TaskListRecord* server;
    };
    QList<BothChanged> both;
    std::vector<qsizetype> rollUp;
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        if (isNewTask(task))
            continue;
        const TaskListRecord* server = FindServerRecord(task.m_nReportNo);
        CTaskRecord serverTask;
        const SavedFieldSet there = server ? merge.changedThere(task, *server, serverTask) : SavedFieldSet();
        if (there.none())
            continue;
        const SavedFieldSet here = CTaskMerge::changedHere(task);
        SavedFieldSet differing;
        for (std::size_t i = 0; i < kSavedFieldCount; ++i)
            differing[i] = printSavedField(task, SavedField(i)) != printSavedField(serverTask, SavedField(i));
        const SavedFieldSet asked = CTaskMerge::askedFields(task);
        // What only the other session changed is the plan's now, and so is what both changed alike;
        // neither is written back.
        const SavedFieldSet taken = (there & ~here) | (there & here & ~differing);
        const SavedFieldSet mine = here & differing & asked;
        const bool bothChanged = mine.any() && (there & asked).any();
        if ((taken & CTaskMerge::rolledUpFields()).any())
            rollUp.push_back(pos);
        {
            const CTaskList::TaskEdit edit = m_list.edit(pos);
            CTaskMerge::take(*edit, serverTask, taken);
            if (!bothChanged)
                noteServerRecord(*edit, serverTask, *server);
        }
        if (bothChanged)
            both.append(BothChanged{ pos, mine, there & asked, std::move(serverTask), server });
    }
    RollUpAncestors(rollUp);
    if (both.isEmpty())
        return;

    const auto describeFields = [](const CTaskRecord& t, SavedFieldSet fields) {
        QStringList values;
        for (std::size_t f = 0; f < kSavedFieldCount; ++f)
            if (fields.test(f))
                values.append(CTaskMerge::describe(t, SavedField(f)));
        return values.join(QStringLiteral(", "));
    };
    QString names;
    for (qsizetype i = 0; i < both.size() && i < kNamedTasks; ++i) {
        const BothChanged& b = both.at(i);
        const CTaskRecord& task = m_list.at(b.pos);
        // The task's name heads its lines unless a side changed it: then both names are told below.
        const bool renamed = (b.here | b.there).test(indexOf(SavedField::Name));
        names += renamed ? QStringLiteral("Task %1").arg(task.m_nTaskNo) : describe(task);
        names += QStringLiteral(", saved by %1").arg(b.server->savedBy);
        if (b.server->secondTime > 0)
            names += QStringLiteral(" on %1").arg(
                QLocale::c().toString(fromRecordTime(b.server->secondTime), QStringLiteral("dd MMM yyyy hh:mm")));
        names += QStringLiteral("\n    yours: %1\n    theirs: %2\n")
                     .arg(describeFields(task, b.here), describeFields(b.serverTask, b.there));
    }
    if (both.size() > kNamedTasks)
        names += QStringLiteral("and %1 more\n").arg(both.size() - kNamedTasks);
    const QString question
        = QStringLiteral("Since this plan was loaded, another session saved tasks that you changed too:\n\n%1\n"
                         "Do you want to write your changes over theirs?\n\n"
                         "Yes writes your changes to these tasks. No keeps the server's version of these tasks and "
                         "loads it into your plan.")
              .arg(names);
    // Overwriting someone else's work is the answer that loses data, so it is never the default.
    const bool writeMine
        = prompt().message(QString(), question, PromptButtons::YesNo, PromptIcon::Warning, PromptAnswer::No)
        == PromptAnswer::Yes;
    rollUp.clear();
    for (const BothChanged& b : both) {
        const CTaskList::TaskEdit edit = m_list.edit(b.pos);
        if (!writeMine) {
            // The server's version whole, but for the task's place in this plan and what a summary
            // rolls up from its children.
            const SavedFieldSet asked = CTaskMerge::askedFields(*edit);
            CTaskMerge::take(*edit, b.serverTask, asked);
            if ((asked & CTaskMerge::rolledUpFields()).any())
                rollUp.push_back(b.pos);
        }
        noteServerRecord(*edit, b.serverTask, *b.server);
    }
    RollUpAncestors(rollUp);
}

void CPlanCommit::noteServerRecord(CTaskRecord& task, const CTaskRecord& serverTask, const TaskListRecord& server)
{
    // The record as this plan has seen it: only a later save tells of another change.
    task.m_nServerPrint = CTaskListHelper::recordPrint(server);
    task.m_strLastSaver = serverTask.m_strLastSaver;
    task.m_tServerDate2 = serverTask.m_tServerDate2;
}

void CPlanCommit::RollUpAncestors(const std::vector<qsizetype>& positions)
{
    if (positions.empty())
        return;
    CScheduleUpkeep upkeep(m_list, m_project.workCalendar());
    for (qsizetype pos : positions)
        upkeep.RollUpAncestors(pos);
}

void CPlanCommit::computeTotals(int& newTaskCount)
{
    if (m_baseline) {
        std::optional<qint32> start;
        std::optional<qint32> end;
        for (const TaskListRecord& r : m_serverRecords) {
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
    CServerCall call;
    int result = 0;
    const bool imported = call.ImportXL(records, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), result);
    // Whatever the outcome, the tasks the server numbered exist now: they keep their numbers, so the
    // one-by-one creation below only makes the rest and never a second copy.
    for (qsizetype i = 0; i < positions.size() && i < records.size(); ++i) {
        const int reportNo = records.at(i).reportNo;
        if (isTaskReport(reportNo)) {
            const CTaskList::TaskEdit edit = m_list.edit(positions.at(i));
            edit->m_nReportNo = reportNo;
            // Made by this plan, in a form a rewrite does not use: the rewrite below writes it whole.
            edit->m_nServerPrint = 0;
            edit->m_loadedFields = SavedFieldPrints{};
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
    const QList<AssignmentEntry> stored = GetResourceAssignments();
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

void CPlanCommit::uploadTasks(QList<AssignmentEntry>& assignments)
{
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        step(1);
        m_log->forget();
        // Only a task with something to write is edited, so the windows hear only of those.
        const CTaskRecord& current = m_list.at(pos);
        if (isNewTask(current) ? !current.m_strName.isEmpty() : CTaskMerge::changedHere(current).any()) {
            const CTaskList::TaskEdit edit = m_list.edit(pos);
            CTaskRecord& task = *edit;
            if (isNewTask(task) ? SubmitNewTask(task) : uploadChangedTask(task))
                refreshLoadedValues(task);
        }
        const CTaskRecord& task = m_list.at(pos);
        if (isNewTask(task))
            continue;
        // Put at the front: the list runs from the last task's last assignment to the first task's first.
        for (const TaskResourceAssignment& a : task.m_assignments)
            assignments.prepend(
                AssignmentEntry{ task.m_nReportNo, a.m_strResourceId, a.m_nUnits, a.m_dCost, a.m_bOwner });
    }
}

bool CPlanCommit::uploadChangedTask(CTaskRecord& task)
{
    // A task this session left as it loaded, took or last wrote it is never written: whatever the
    // server holds of it is newer.
    const SavedFieldSet here = CTaskMerge::changedHere(task);
    if (here.none())
        return true;
    const TaskListRecord* server = FindServerRecord(task.m_nReportNo);
    TaskListRecord packed = CTaskMerge(m_session.userRole, m_session.userId).merged(task, here, server);
    const bool ownerEdited = here.test(indexOf(SavedField::Owner));
    const bool reviewerEdited = here.test(indexOf(SavedField::Reviewer));
    const int bits = m_serverRecords.isEmpty() ? kNoServerRecord : CompareWithServerRecord(packed);
    // Once a call went through, the record holds the packed fields: the next save then tells its own
    // write from another session's.
    bool written = false;
    const auto wrote = [&] {
        task.m_strLastSaver = m_session.userId;
        task.m_nServerPrint = storedPrint(packed);
        written = true;
    };

    if (bits & kRecordChanged) {
        CServerCall call;
        int result = 0;
        if (!call.ModifyRecord(packed, result)) {
            if (result != ombrix::kDeletedRecord) {
                m_log->note(QStringLiteral("%1: the task could not be saved").arg(describe(task)), result);
                return false;
            }
            // Deleted on the server meanwhile: bring it back and write it again.
            int undeleted = 0;
            if (!CServerCall().UndeleteReport(task.m_nReportNo, undeleted)) {
                m_log->note(
                    QStringLiteral("%1: the deleted task could not be restored").arg(describe(task)), undeleted);
                return false;
            }
            if (!CServerCall().ModifyRecord(packed, result)) {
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
        if (!CServerCall().SetReminder(task.m_nReportNo, CTaskRecordPacker::recordTime(task.m_tReminder), result)) {
            m_log->note(QStringLiteral("%1: the reminder could not be set").arg(describe(task)), result);
            return false;
        }
        wrote();
    }
    if (!written && server)
        task.m_nServerPrint = CTaskListHelper::recordPrint(*server);
    // What the server holds of the task is what it holds now.
    task.m_loadedFields = printSavedFields(task);
    return true;
}

bool CPlanCommit::SubmitNewTask(CTaskRecord& task)
{
    const TaskListRecord record = CTaskRecordPacker::pack(task, PackVariant::Submit, m_session.userId);
    int reportNo = 0;
    if (!CServerCall().SubmitReport(record, QStringLiteral(" "), reportNo) || !isTaskReport(reportNo)) {
        // The task stays new (-1) and is tried again at the next save.
        m_log->note(
            QStringLiteral("%1: the new task could not be created").arg(describe(task)), reportNo < 0 ? reportNo : 0);
        return false;
    }
    task.m_nReportNo = reportNo;
    // Made by this plan, in a form a rewrite does not use: the next save rewrites it whole.
    task.m_strLastSaver = m_session.userId;
    task.m_nServerPrint = 0;
    task.m_loadedFields = SavedFieldPrints{};

    int result = 0;
    if (!CServerCall().SetActivityPlan(
            reportNo, record.plannedStart, record.plannedEnd, task.m_strPlannedDays, 100, result)) {
        m_log->note(QStringLiteral("%1: the dates of the new task could not be set").arg(describe(task)), result);
        return false;
    }
    if (!CServerCall().ModifyCost(reportNo, task.m_strCost)) {
        m_log->note(QStringLiteral("%1: the cost of the new task could not be set").arg(describe(task)), 0);
        return false;
    }
    const bool owner = !task.m_strOwner.isEmpty();
    const bool reviewer = !task.m_strReviewer.isEmpty();
    if ((owner || reviewer) && !AssignOwnerAndReviewer(task, owner && reviewer ? 3 : owner ? 1 : 2))
        return false;
    if (!CServerCall().ModifyReportStatus(
            reportNo, QStringLiteral(" "), static_cast<short>(task.m_nStatus + 1), QString(), result)) {
        m_log->note(QStringLiteral("%1: the status of the new task could not be set").arg(describe(task)), result);
        return false;
    }
    if (!CServerCall().ModifyVerifyStatus(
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
        if (!CServerCall().AssignSolver(record, task.m_nPriority + 1, result)) {
            m_log->note(
                QStringLiteral("%1: the owner %2 could not be assigned").arg(describe(task), task.m_strOwner), result);
            return false;
        }
    }
    if (kind & 2) {
        if (!CServerCall().AssignVerifier(
                CTaskRecordPacker::fitField(task.m_strReviewer, 15), task.m_nReportNo, result)) {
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

void CPlanCommit::saveAssignments(const QList<AssignmentEntry>& assignments)
{
    m_log->forget();
    if (!SaveResourceAssignments(assignments))
        m_log->note(QStringLiteral("The resource assignments could not be saved"), 0);
}

void CPlanCommit::saveProjectInformation()
{
    CProjectInfo& info = m_project.projectInfo();
    if (!info.modified)
        return;
    m_log->forget();
    int result = 0;
    if (!SaveProjectInfo(&result)) {
        // Still modified, so the next save writes it again.
        m_log->note(QStringLiteral("The project information could not be saved"), result);
        return;
    }
    info.modified = false;
}

void CPlanCommit::savePredecessorLinks()
{
    CTaskListHelper helper(m_list);
    QList<PredecessorRecord> links;
    for (const CTaskRecord& task : m_list) {
        step(1);
        const bool hasPredecessor
            = std::any_of(task.m_preds.taskNo.begin(), task.m_preds.taskNo.end(), [](int n) { return n > 0; });
        if (!hasPredecessor || !isTaskReport(task.m_nReportNo))
            continue;
        // Only tasks that reach the server can be linked: a predecessor still without a record is left
        // out rather than stored as a link to nothing.
        PredecessorRecord link;
        link.reportNo = task.m_nReportNo;
        int used = 0;
        for (int reportNo : helper.GetPredecessorReportNumbers(task.m_preds))
            if (isTaskReport(reportNo))
                link.predecessors[used++] = reportNo;
        if (used > 0)
            links.append(link);
    }
    if (links.isEmpty())
        links.append(PredecessorRecord{});
    m_log->forget();
    int result = 0;
    if (!CServerCall().SetPredecessorList(links, result))
        m_log->note(QStringLiteral("The predecessor links could not be saved"), result);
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
        const bool read = CServerCall().RecordDetails(reportNo, record, result);
        // A record deleted already (by another session, or by a save that queued it twice) is what
        // the deletion wants, not a failure.
        if (!CServerCall().DeleteReport(reportNo, result) && result != ombrix::kDeletedRecord) {
            m_log->note(QStringLiteral("The task record %1 could not be deleted").arg(reportNo), result);
            continue;
        }
        m_log->forget();
        queued.removeOne(reportNo);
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
