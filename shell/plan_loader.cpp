/*
 * Rebuilds the task list it was given from what the server holds. Loading clears the list, fetches
 * the predecessor links and the task records, then filters, sorts and de-duplicates the records
 * before turning them into tasks. Links name tasks by report number, so they are resolved in a
 * second pass once the tasks are in the list, and resource assignments are attached last because
 * they need each task's final owner. A failure to get the records leaves the list empty, while a
 * failure to get the links costs just the predecessors.
 */
#include "shell/plan_loader.h"

#include <QTime>

#include <climits>
#include <cstdlib>

#include "core/assignment_record.h"
#include "core/prompt.h"
#include "core/server_call.h"
#include "core/server_error.h"
#include "core/session.h"
#include "core/task_list_helper.h"
#include "core/task_list_queries.h"

namespace dravik {

const QString PlanLoader::kNoTasks = QStringLiteral("There are currently no tasks in this project");
const QString PlanLoader::kNotAPlan = QStringLiteral(
    "This project could not be opened due to one or many of the following reasons\na) It is not a 'Tembrel' type "
    "of project\nb) This project was created with an older version of 'Tembrel'\nc) The project database has got "
    "corrupted");
const QString PlanLoader::kCouldNotGetTaskList = QStringLiteral("Could not get task list from server.\r\n%1");

namespace {

// The user types whose reminder the record keeps, and where.
constexpr int kTeamMember = 3;

// A number at the start of a text, as the C library reads one: leading blanks and a sign allowed,
// 0 when the text does not start with a number.
long leadingInteger(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return std::strtol(bytes.constData(), nullptr, 10);
}

// Reads a leading number like leadingInteger, but with a fraction: "12.5 h" gives 12.5, and a text
// without a number gives 0.
double leadingReal(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return std::strtod(bytes.constData(), nullptr);
}

// An index coded as '1' + i, with i below count; any other byte gives 0.
int codedIndex(char code, int count)
{
    // Codes run on through the character table past '9': with a count of 20, '3' gives 2 and 'D'
    // gives 19, while 'E' is out of range and gives 0.
    const int i = static_cast<unsigned char>(code) - '1';
    return (i >= 0 && i < count) ? i : 0;
}

// Zero means no time and gives a null QDateTime; a negative value is still converted, to a time
// before 1970.
QDateTime timeOf(qint32 seconds)
{
    return seconds == 0 ? QDateTime() : QDateTime::fromSecsSinceEpoch(seconds);
}

// A planned date is kept at local midnight of its local day.
QDateTime plannedDay(qint32 seconds)
{
    // Zero and negative values skip the rounding to midnight, so an unset date stays null.
    if (seconds <= 0)
        return timeOf(seconds);
    return QDateTime(QDateTime::fromSecsSinceEpoch(seconds).date(), QTime(0, 0));
}

// Each role has its own slot in the record, so the same record gives different users different
// reminders.
QDateTime reminderFor(const TaskListRecord& record, int userRole)
{
    // Slots of the record's reminder array (offset 228 + 4 x slot).
    int slot = -1;
    if (userRole == Session::kProjectManager)
        slot = 4;
    else if (userRole == Session::kProjectLeader)
        slot = 3;
    else if (userRole == kTeamMember)
        slot = 1;
    // Other roles have no slot; leaving here keeps -1 from being used as an array index.
    if (slot < 0)
        return QDateTime();
    const qint32 value = record.reminderTimes[static_cast<std::size_t>(slot)];
    return value > 0 ? QDateTime::fromSecsSinceEpoch(value) : QDateTime();
}

} // namespace

// Keeps a reference, so the list must outlive the loader.
PlanLoader::PlanLoader(CTaskList& list)
    : m_list(list)
{
}

char PlanLoader::normalisedLevel(char level)
{
    // Bytes are compared as the record holds them; anything outside the ten levels is the top one,
    // so no task ever gets a negative level.
    return (level >= '1' && level <= 'C') ? level : '1';
}

// A task counts as a summary when the record right after it lies deeper, so the records must
// already be in plan order. With levels '1', '2', '2' the first is a summary and the other two are
// not. The last record has nothing after it, and a next level outside the accepted range is no
// child.
bool PlanLoader::nextRecordIsChild(const QList<TaskListRecord>& records, qsizetype index, char level)
{
    if (index + 1 >= records.size())
        return false;
    const char next = records[index + 1].outlineLevel;
    return next >= '1' && next <= 'C' && next > level;
}

CTaskRecord PlanLoader::taskFromRecord(const TaskListRecord& record, int userRole)
{
    CTaskRecord task;
    task.m_nReportNo = record.reportNo;
    task.m_nTaskNo = static_cast<int>(leadingInteger(record.taskNumber));
    // The row starts out equal to the task number; buildTaskList places tasks by comparing the
    // two.
    task.m_nRow = task.m_nTaskNo;
    task.m_strLastSaver = record.savedBy;
    task.m_tServerDate1 = timeOf(record.firstTime);
    task.m_strOwner = record.owner;
    task.m_strLoadedOwner = record.owner;
    task.m_tServerDate2 = timeOf(record.secondTime);
    task.m_strReviewer = record.reviewer;
    task.m_strLoadedReviewer = record.reviewer;
    task.m_tServerDate3 = timeOf(record.thirdTime);
    // The cost is kept as text with three decimals: "12.5" becomes "12.500" and a blank field
    // "0.000".
    task.m_strCost = QString::asprintf("%.3f", leadingReal(record.cost));
    task.m_bMilestone = record.milestone == '1';
    task.m_nPriority = codedIndex(record.priority, 9);
    task.m_nStatus = codedIndex(record.status, 20);
    // Levels become zero-based: '1' gives 0 and '3' gives 2.
    task.m_nLevel = normalisedLevel(record.outlineLevel) - '1';
    task.m_nReviewStatus = codedIndex(record.reviewStatus, 3);
    task.m_strName = record.name;
    task.m_tReminder = reminderFor(record, userRole);
    task.m_strActualDuration = record.actualDuration;
    // The duration field starts with its unit letter "D".
    task.m_strPlannedDays = record.plannedDuration.mid(1);
    task.m_strLoadedDays = task.m_strPlannedDays;
    task.m_tActualStart = timeOf(record.actualStart);
    task.m_tActualEnd = timeOf(record.actualEnd);
    task.m_tPlannedStart = plannedDay(record.plannedStart);
    // The loaded dates keep the server's exact seconds, while the planned ones are cut to
    // midnight, so the two can differ before any edit.
    task.m_tLoadedStart = timeOf(record.plannedStart);
    task.m_tPlannedEnd = plannedDay(record.plannedEnd);
    task.m_tLoadedEnd = timeOf(record.plannedEnd);
    task.m_bHasAttachments = record.attachments == 'y';
    return task;
}

void PlanLoader::buildTaskList(
    const QList<TaskListRecord>& records, const QList<PredecessorRecord>& links, int userRole)
{
    // First pass: every task goes into the list without predecessors, since a link may point to a
    // task that comes later.
    for (qsizetype i = 0; i < records.size(); ++i) {
        const char level = normalisedLevel(records[i].outlineLevel);
        CTaskRecord task = taskFromRecord(records[i], userRole);
        task.m_bSummary = nextRecordIsChild(records, i, level);
        // A summary task has no owner of its own; with the name cleared, attachAssignments adds no
        // owner line for it.
        if (task.m_bSummary)
            task.m_strOwner.clear();
        task.m_preds = TaskPredecessors();

        // Inserts before the first task with a higher row, or at the end if there is none. For
        // rows 1, 2, 4 a new task 3 goes to position 2; tasks with equal numbers keep the order of
        // their records.
        qsizetype pos = m_list.Count();
        for (qsizetype p = 0; p < m_list.Count(); ++p)
            if (m_list.At(p).m_nRow > task.m_nTaskNo) {
                pos = p;
                break;
            }
        m_list.Insert(pos, std::move(task));
    }

    // Second pass: report numbers in the links can now be turned into task numbers.
    for (qsizetype p = 0; p < m_list.Count(); ++p) {
        if (m_list.At(p).m_bSummary)
            continue;
        const int reportNo = m_list.At(p).m_nReportNo;
        // The first link record for a report is the one used; later ones for the same report are
        // passed over.
        const PredecessorRecord* link = nullptr;
        for (const PredecessorRecord& l : links)
            if (l.reportNo == reportNo) {
                link = &l;
                break;
            }
        if (!link)
            continue;
        TaskPredecessors preds;
        int slot = 0;
        for (const std::int32_t predReportNo : link->predecessors) {
            if (predReportNo == 0)
                continue;
            const int taskNo = TaskIdFromReportNo(predReportNo, m_list);
            qsizetype predPos = -1;
            // Predecessors that are not in the list, or that are summaries, are dropped. The slot
            // moves on just for those kept, so entries 0, 57, 0, 61 fill slots 0 and 1 without
            // gaps when both tasks are found.
            if (taskNo == 0 || !FindTaskById(taskNo, predPos, m_list) || m_list.At(predPos).m_bSummary)
                continue;
            preds.taskNo[static_cast<std::size_t>(slot)] = taskNo;
            preds.SetName(slot, m_list.At(predPos).m_strName);
            ++slot;
        }
        m_list.Edit(p).m_preds = preds;
    }
}

// Takes the entries by value because it uses them up: an entry handed to a task is removed and
// cannot go to a second one.
void PlanLoader::attachAssignments(QList<AssignmentEntry> entries)
{
    for (qsizetype p = 0; p < m_list.Count(); ++p) {
        CTaskRecord& task = m_list.Edit(p);
        // The entries come last line first; taking them from the back keeps the lines' order.
        std::vector<TaskResourceAssignment> nodes;
        for (qsizetype e = entries.size() - 1; e >= 0; --e) {
            if (entries[e].reportNo != task.m_nReportNo)
                continue;
            TaskResourceAssignment node;
            node.m_strResourceId = entries[e].resourceId;
            node.m_nUnits = entries[e].units;
            node.m_dCost = entries[e].amount;
            node.m_bOwner = entries[e].resourceId == task.m_strOwner;
            nodes.push_back(node);
            // Going backwards makes this removal harmless to the loop, as the entries still to be
            // visited keep their indexes.
            entries.removeAt(e);
        }
        const bool ownerAmong = std::any_of(nodes.begin(), nodes.end(), [](const auto& n) { return n.m_bOwner; });
        // A task with an owner must list that owner. When no line names them, one is put in front
        // with one unit and no cost.
        if (!task.m_strOwner.isEmpty() && !ownerAmong) {
            TaskResourceAssignment owner;
            owner.m_strResourceId = task.m_strOwner;
            owner.m_nUnits = 1;
            owner.m_dCost = 0.0;
            owner.m_bOwner = true;
            nodes.insert(nodes.begin(), owner);
        }
        task.m_assignments = std::move(nodes);
    }
}

void PlanLoader::load()
{
    // Cleared before the server is asked, so each early return below leaves an empty list rather
    // than the previous plan.
    m_list.Clear();

    QList<PredecessorRecord> links;
    {
        CServerCall call;
        call.m_bQuiet = true;
        int count = 0;
        // Partly received links are thrown away, and the plan loads without predecessors.
        if (!call.GetPredecessorList(links, count))
            links.clear();
    }

    QList<TaskListRecord> records;
    // On failure the count carries the error code; INT_MIN still standing means that no code came
    // back.
    int count = INT_MIN;
    {
        CServerCall call;
        if (!call.ListReports(records, count)) {
            // A locked project was told by the call; a dispatch failure was reported by it too.
            if (count != kProjectLocked && count != INT_MIN) {
                QString text;
                CServerError().ReportServerError(count, 0, text);
                showMessage(kCouldNotGetTaskList.arg(text), PromptIcon::Information);
            }
            return;
        }
    }

    if (records.isEmpty()) {
        showMessage(kNoTasks, PromptIcon::Information);
    } else if (records.size() < kReservedRecordCount) {
        showMessage(kNotAPlan, PromptIcon::Information);
        return;
    } else {
        // Nothing left after filtering means the project holds no tasks.
        if (!FilterTaskRecords(records)) {
            showMessage(kNoTasks, PromptIcon::Information);
            return;
        }
        // Must come before buildTaskList, which finds summaries by looking at the following
        // record.
        SortTaskRecordsById(records);
    }

    QList<TaskListRecord> unique;
    CTaskListHelper::RemoveDuplicateTaskRecords(records, unique, session().deletedReports);
    buildTaskList(unique, links, session().userRole);
    // The assignments are asked of the server just when there are tasks to attach them to.
    if (!m_list.IsEmpty())
        attachAssignments(GetResourceAssignments());
}

} // namespace dravik
