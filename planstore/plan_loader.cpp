#include "planstore/plan_loader.h"

#include <QHash>
#include <QTime>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/server/server_call_wait.h"
#include "core/server/server_error.h"
#include "core/model/open_project.h"
#include "core/session.h"
#include "core/text/tagged_text.h"
#include "core/model/task_list_queries.h"
#include "planstore/commit_progress.h"
#include "planstore/plan_server.h"
#include "planstore/server_call_plan_server.h"
#include "planstore/task_records.h"
#include "planstore/task_saved_fields.h"

namespace dravik {

const QString PlanLoader::kNoTasks = QStringLiteral("There are currently no tasks in this project");
const QString PlanLoader::kNotAPlan = QStringLiteral(
    "This project could not be opened due to one or many of the following reasons\na) It is not a 'Tembrel' type "
    "of project\nb) This project was created with an older version of 'Tembrel'\nc) The project database has got "
    "corrupted");
const QString PlanLoader::kCouldNotGetTaskList = QStringLiteral("Could not get task list from server.\r\n%1");
const QString PlanLoader::kProgressTitle = QStringLiteral("Opening Plan");
const QString PlanLoader::kProgressCaption = QStringLiteral("Please wait while the plan is read from the server");

namespace {

// The load's progress: the links, the tasks, the assignments, the list built.
constexpr int kLoadStages = 4;

// The user types whose reminder the record keeps, and where.
constexpr int kTeamMember = 3;

// An index coded as '1' + i, with i below count; any other byte gives 0.
int codedIndex(char code, int count)
{
    const int i = static_cast<unsigned char>(code) - '1';
    return (i >= 0 && i < count) ? i : 0;
}

// The local times of one load. A plan's tasks share most of their dates, and each conversion to local
// time consults the time-zone rules, so every distinct stored value is converted once; a value always
// converts to the same result, so the copies are exactly what a fresh conversion would give.
class LocalTimes {
public:
    QDateTime timeOf(qint32 seconds)
    {
        if (seconds == 0)
            return QDateTime();
        auto it = m_times.constFind(seconds);
        if (it == m_times.constEnd())
            it = m_times.insert(seconds, QDateTime::fromSecsSinceEpoch(seconds));
        return *it;
    }

    // A planned date is kept at local midnight of its local day.
    QDateTime plannedDay(qint32 seconds)
    {
        if (seconds <= 0)
            return timeOf(seconds);
        auto it = m_days.constFind(seconds);
        if (it == m_days.constEnd())
            it = m_days.insert(seconds, QDateTime(timeOf(seconds).date(), QTime(0, 0)));
        return *it;
    }

private:
    QHash<qint32, QDateTime> m_times;
    QHash<qint32, QDateTime> m_days;
};

// A cost in the form every save writes ("%.3f", digits only, no sign) reads back and writes again as
// the same text while it has at most fifteen digits, so it is taken as the record holds it.
bool isWrittenMoney(QStringView text)
{
    const qsizetype point = text.size() - 4;
    if (point < 1 || point > 12 || text[point] != u'.' || (text[0] == u'0' && point > 1))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (i != point && (text[i] < u'0' || text[i] > u'9'))
            return false;
    return true;
}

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
    if (slot < 0)
        return QDateTime();
    const qint32 value = record.reminderTimes[static_cast<std::size_t>(slot)];
    return value > 0 ? QDateTime::fromSecsSinceEpoch(value) : QDateTime();
}

CTaskRecord taskFrom(const TaskListRecord& record, int userRole, LocalTimes& times)
{
    CTaskRecord task;
    task.m_nReportNo = record.reportNo;
    task.m_nTaskNo = TaggedText::toInt(record.taskNumber);
    task.m_nRow = task.m_nTaskNo;
    task.m_strLastSaver = record.savedBy;
    task.m_tServerDate1 = times.timeOf(record.firstTime);
    task.m_strOwner = record.owner;
    task.m_strLoadedOwner = record.owner;
    task.m_tServerDate2 = times.timeOf(record.secondTime);
    task.m_strReviewer = record.reviewer;
    task.m_strLoadedReviewer = record.reviewer;
    task.m_tServerDate3 = times.timeOf(record.thirdTime);
    // Read and written in the C form: a decimal-comma locale would turn "12.5" into 12.
    task.m_strCost = isWrittenMoney(record.cost) ? record.cost : TaggedText::money(TaggedText::toDouble(record.cost));
    task.m_bMilestone = record.milestone == '1';
    task.m_nPriority = codedIndex(record.priority, 9);
    task.m_nStatus = codedIndex(record.status, 20);
    task.m_nLevel = PlanLoader::normalisedLevel(record.outlineLevel) - '1';
    task.m_nReviewStatus = codedIndex(record.reviewStatus, 3);
    task.m_strName = record.name;
    task.m_tReminder = reminderFor(record, userRole);
    task.m_strActualDuration = record.actualDuration;
    // The duration field starts with its unit letter "D".
    task.m_strPlannedDays = record.plannedDuration.mid(1);
    task.m_strLoadedDays = task.m_strPlannedDays;
    task.m_tActualStart = times.timeOf(record.actualStart);
    task.m_tActualEnd = times.timeOf(record.actualEnd);
    task.m_tPlannedStart = times.plannedDay(record.plannedStart);
    task.m_tLoadedStart = times.timeOf(record.plannedStart);
    task.m_tPlannedEnd = times.plannedDay(record.plannedEnd);
    task.m_tLoadedEnd = times.timeOf(record.plannedEnd);
    task.m_bHasAttachments = record.attachments == 'y';
    task.m_nServerPrint = recordPrint(record);
    return task;
}

// The first value given for each report number. A plan's report numbers run close together, so they
// index a flat table; numbers far apart from the rest go to a hash.
template <class T> class FirstByReport {
public:
    template <class Range, class NumberOf> FirstByReport(const Range& items, NumberOf numberOf)
    {
        int low = std::numeric_limits<int>::max();
        int high = std::numeric_limits<int>::min();
        qsizetype count = 0;
        for (const auto& item : items) {
            low = std::min(low, numberOf(item));
            high = std::max(high, numberOf(item));
            ++count;
        }
        if (count > 0 && qint64(high) - low < 4 * qint64(count) + 1024) {
            m_low = low;
            m_flat.resize(size_t(qint64(high) - low + 1));
        }
        for (const auto& item : items)
            insertFirst(numberOf(item), item);
    }

    // The value of the report number, or fallback when none was given.
    T value(int reportNo, T fallback) const
    {
        if (const std::optional<T>* slot = flatSlot(reportNo))
            return slot->value_or(fallback);
        return m_hash.value(reportNo, fallback);
    }

private:
    template <class Item> void insertFirst(int reportNo, const Item& item)
    {
        if (const std::optional<T>* slot = flatSlot(reportNo)) {
            if (!*slot)
                m_flat[size_t(qint64(reportNo) - m_low)] = valueOf(item);
        } else if (!m_hash.contains(reportNo)) {
            m_hash.insert(reportNo, valueOf(item));
        }
    }
    static T valueOf(const CTaskRecord& task) { return task.m_nTaskNo; }
    static T valueOf(const PredecessorRecord& link) { return &link; }

    const std::optional<T>* flatSlot(int reportNo) const
    {
        const qint64 at = qint64(reportNo) - m_low;
        return at >= 0 && at < qint64(m_flat.size()) ? &m_flat[size_t(at)] : nullptr;
    }

    int m_low = 0;
    std::vector<std::optional<T>> m_flat;
    QHash<int, T> m_hash;
};

// Whether the list runs in ascending row order, so that insertion points can be searched for.
bool rowsAscending(const CTaskList& list)
{
    for (qsizetype p = 1; p < list.count(); ++p)
        if (list.at(p - 1).m_nRow > list.at(p).m_nRow)
            return false;
    return true;
}

// The first position whose row lies beyond taskNo (the end when none does).
qsizetype insertionPoint(const CTaskList& list, int taskNo, bool ascending)
{
    if (ascending) {
        if (list.isEmpty() || list.at(list.count() - 1).m_nRow <= taskNo)
            return list.count();
        qsizetype lo = 0;
        qsizetype hi = list.count();
        while (lo < hi) {
            const qsizetype mid = lo + (hi - lo) / 2;
            if (list.at(mid).m_nRow > taskNo)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }
    for (qsizetype p = 0; p < list.count(); ++p)
        if (list.at(p).m_nRow > taskNo)
            return p;
    return list.count();
}

} // namespace

PlanLoader::PlanLoader(COpenProject& project)
    : PlanLoader(project.taskList(), project.deletedReports(), session().userRole)
{
}

PlanLoader::PlanLoader(CTaskList& list, QList<int>& deletedReports, int userRole)
    : m_list(list)
    , m_deletedReports(deletedReports)
    , m_userRole(userRole)
    , m_ownServer(std::make_unique<ServerCallPlanServer>())
    , m_server(*m_ownServer)
{
}

PlanLoader::PlanLoader(CTaskList& list, QList<int>& deletedReports, int userRole, PlanServer& server)
    : m_list(list)
    , m_deletedReports(deletedReports)
    , m_userRole(userRole)
    , m_server(server)
{
}

PlanLoader::~PlanLoader() = default;

char PlanLoader::normalisedLevel(char level)
{
    // Bytes are compared as the record holds them; anything outside the ten levels is the top one,
    // so no task ever gets a negative level.
    return (level >= '1' && level <= 'C') ? level : '1';
}

bool PlanLoader::nextRecordIsChild(const QList<TaskListRecord>& records, qsizetype index, char level)
{
    if (index + 1 >= records.size())
        return false;
    const char next = records[index + 1].outlineLevel;
    return next >= '1' && next <= 'C' && next > level;
}

CTaskRecord PlanLoader::taskFromRecord(const TaskListRecord& record, int userRole)
{
    LocalTimes times;
    return taskFrom(record, userRole, times);
}

void PlanLoader::buildTaskList(
    const QList<TaskListRecord>& records, const QList<PredecessorRecord>& links, int userRole)
{
    LocalTimes times;
    // Inserting after the last equal row keeps an ascending list ascending; a list that is not
    // (only ever handed in from outside a load) is searched from the front as it always was.
    const bool ascending = rowsAscending(m_list);
    m_list.reserve(m_list.count() + records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const char level = normalisedLevel(records[i].outlineLevel);
        CTaskRecord task = taskFrom(records[i], userRole, times);
        task.m_bSummary = nextRecordIsChild(records, i, level);
        if (task.m_bSummary)
            task.m_strOwner.clear();
        task.m_preds = TaskPredecessors();
        // What this session loaded, to tell its own changes from another session's at the next save.
        task.m_loadedFields = savedValuesOf(task);

        const qsizetype pos = insertionPoint(m_list, task.m_nTaskNo, ascending);
        m_list.insert(pos, std::move(task));
    }

    // The first link of a report number counts, and a report number names the first task holding it.
    const FirstByReport<const PredecessorRecord*> linkOf(
        links, [](const PredecessorRecord& l) { return int(l.reportNo); });
    const FirstByReport<int> taskNoOf(m_list, [](const CTaskRecord& task) { return task.m_nReportNo; });

    for (qsizetype p = 0; p < m_list.count(); ++p) {
        if (m_list.at(p).m_bSummary)
            continue;
        const PredecessorRecord* link = linkOf.value(m_list.at(p).m_nReportNo, nullptr);
        if (!link)
            continue;
        TaskPredecessors preds;
        std::array<int, TaskPredecessors::kSlots> loaded{};
        int slot = 0;
        for (const std::int32_t predReportNo : link->predecessors) {
            if (predReportNo == 0)
                continue;
            const int taskNo = taskNoOf.value(predReportNo, 0);
            qsizetype predPos = -1;
            if (taskNo == 0 || !FindTaskById(taskNo, predPos, m_list) || m_list.at(predPos).m_bSummary)
                continue;
            preds.taskNo[static_cast<std::size_t>(slot)] = taskNo;
            preds.setName(slot, m_list.at(predPos).m_strName);
            loaded[static_cast<std::size_t>(slot)] = m_list.at(predPos).m_nReportNo;
            ++slot;
        }
        const CTaskList::TaskEdit edit = m_list.edit(p);
        edit->m_preds = preds;
        // What this session loaded, to tell its own changes of links from another session's.
        edit->m_loadedPredReports = loaded;
    }
}

void PlanLoader::attachAssignments(QList<AssignmentEntry> entries)
{
    // The entries of each report number, last line first, side by side: the entries sorted by report
    // number, the last line first among equal ones. The first task holding a number takes them all,
    // so a later task with the same number gets none.
    std::vector<std::pair<int, qsizetype>> byReport;
    byReport.reserve(size_t(entries.size()));
    for (qsizetype e = entries.size() - 1; e >= 0; --e)
        byReport.emplace_back(entries[e].reportNo, e);
    std::stable_sort(byReport.begin(), byReport.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<bool> taken(byReport.size(), false);

    for (qsizetype p = 0; p < m_list.count(); ++p) {
        const CTaskList::TaskEdit edit = m_list.edit(p);
        CTaskRecord& task = *edit;
        const auto first = std::lower_bound(byReport.begin(), byReport.end(), task.m_nReportNo,
            [](const auto& entry, int reportNo) { return entry.first < reportNo; });
        auto last = first;
        if (first != byReport.end() && first->first == task.m_nReportNo && !taken[size_t(first - byReport.begin())]) {
            taken[size_t(first - byReport.begin())] = true;
            while (last != byReport.end() && last->first == task.m_nReportNo)
                ++last;
        }
        std::vector<TaskResourceAssignment> nodes;
        nodes.reserve(size_t(last - first) + 1);
        for (auto it = first; it != last; ++it) {
            const AssignmentEntry& entry = entries[it->second];
            TaskResourceAssignment node;
            node.m_strResourceId = entry.resourceId;
            node.m_nUnits = entry.units;
            node.m_dCost = entry.amount;
            node.m_bOwner = entry.resourceId == task.m_strOwner;
            nodes.push_back(node);
        }
        const bool ownerAmong = std::any_of(nodes.begin(), nodes.end(), [](const auto& n) { return n.m_bOwner; });
        if (!task.m_strOwner.isEmpty() && !ownerAmong) {
            TaskResourceAssignment owner;
            owner.m_strResourceId = task.m_strOwner;
            owner.m_nUnits = 1;
            owner.m_dCost = 0.0;
            owner.m_bOwner = true;
            nodes.insert(nodes.begin(), owner);
        }
        task.m_loadedAssignments = nodes;
        task.m_assignments = std::move(nodes);
    }
}

void PlanLoader::load()
{
    // One Cancel of the waiting window stops the whole load, not just the call it came up over.
    const ServerCallBatch calls;
    m_list.Clear();
    const PromptAside aside = progressAside(m_progress);
    const ProgressClosing closing(m_progress);
    const auto stage = [this](const QString& status) {
        if (m_progress) {
            m_progress->setStatus(status);
            m_progress->step(1);
        }
    };
    if (m_progress)
        m_progress->start(
            kLoadStages, kProgressTitle, kProgressCaption, QStringLiteral("Reading the predecessor links"));

    QList<PredecessorRecord> links;
    {
        int count = 0;
        if (!m_server.GetPredecessorList(links, count, true))
            links.clear();
    }

    stage(QStringLiteral("Reading the tasks"));
    QList<TaskListRecord> records;
    int count = INT_MIN;
    {
        if (!m_server.ListReports(records, count)) {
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
        if (!FilterTaskRecords(records)) {
            showMessage(kNoTasks, PromptIcon::Information);
            return;
        }
        SortTaskRecordsById(records);
    }

    // Read before the list is rebuilt: the windows repaint while a server call waits, and they must
    // not paint a list half built. A plan loaded without its assignments would write them away at
    // its next save, so a record the server did not answer for fails the load as the task list
    // does; one it refused leaves each task with its owner alone.
    QList<AssignmentEntry> assignments;
    if (!records.isEmpty()) {
        stage(QStringLiteral("Reading the resource assignments"));
        int result = kServerOk;
        assignments = m_server.GetResourceAssignments(&result);
        if (CServerError::isNoConnection(result)) {
            QString text;
            CServerError().ReportServerError(result, 0, text);
            showMessage(kCouldNotGetTaskList.arg(text), PromptIcon::Information);
            return;
        }
    }

    // The last paint before the list is rebuilt: none may come while it is half built.
    stage(QStringLiteral("Building the task list"));
    // In place: a copy of a large plan's records would add to the opening's peak memory.
    RemoveDuplicateTaskRecords(records, m_deletedReports);
    // The windows over the plan hear of one reload, not of every task; nothing in here asks the user
    // anything or waits, so no window paints while the list is half built.
    const CTaskList::ResetScope reload(m_list);
    buildTaskList(records, links, m_userRole);
    if (!m_list.isEmpty())
        attachAssignments(std::move(assignments));
}

} // namespace dravik
