#include "planstore/plan_loader.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <span>
#include <optional>
#include <utility>
#include <vector>

#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/server/server_call_wait.h"
#include "core/server/server_error.h"
#include "core/model/open_project.h"
#include "core/model/record_codes.h"
#include "core/model/reversed_dates.h"
#include "core/model/task_links.h"
#include "core/model/task_owner.h"
#include "core/session.h"
#include "core/text/tagged_text.h"
#include "core/text/wire_time.h"
#include "core/model/task_list_queries.h"
#include "planstore/plan_read_aside.h"
#include "planstore/plan_save_progress.h"
#include "planstore/plan_server.h"
#include "planstore/queued_record_removals.h"
#include "planstore/record_times.h"
#include "planstore/server_call_plan_server.h"
#include "planstore/task_fields.h"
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

CTaskRecord taskFrom(const TaskListRecord& record, int userRole, RecordReading& reading)
{
    RecordTimes& times = reading.times;
    CTaskRecord task;
    for (const TaskField& field : taskFields())
        field.load(task, record, reading);
    // The server's own bytes, which the plan shows and never merges.
    task.m_nReportNo = record.reportNo;
    task.m_strLastSaver = record.savedBy;
    task.m_tServerDate1 = times.timeOf(record.firstTime);
    task.m_tServerDate2 = times.timeOf(record.secondTime);
    task.m_tServerDate3 = times.timeOf(record.thirdTime);
    task.m_nStatus = record_codes::codedIndex(record.status, 20);
    task.m_nReviewStatus = record_codes::codedIndex(record.reviewStatus, 3);
    task.m_bHasAttachments = record.attachments == 'y';
    task.m_nServerPrint = recordPrint(record, userRole);
    return task;
}

QList<std::int32_t> plannedTimes(const QList<TaskListRecord>& records)
{
    QList<std::int32_t> times;
    times.reserve(2 * records.size());
    for (const TaskListRecord& record : records)
        times << record.plannedStart << record.plannedEnd;
    return times;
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

// The assignment entries (last line first, as the text gives them) of each report number, in the
// order of their lines, each number's given once. A plan's report numbers run close together, so
// each number's entries are counted into place in a flat table; numbers far apart from the rest are
// grouped by a sort.
class LinesByReport {
public:
    explicit LinesByReport(const QList<AssignmentEntry>& entries)
    {
        const qsizetype count = entries.size();
        if (count == 0)
            return;
        int low = std::numeric_limits<int>::max();
        int high = std::numeric_limits<int>::min();
        for (const AssignmentEntry& e : entries) {
            low = std::min(low, e.reportNo);
            high = std::max(high, e.reportNo);
        }
        m_entries.resize(size_t(count));
        if (qint64(high) - low < 4 * qint64(count) + 1024) {
            m_low = low;
            m_begin.assign(size_t(qint64(high) - low + 2), 0);
            for (const AssignmentEntry& e : entries)
                ++m_begin[size_t(qint64(e.reportNo) - low) + 1];
            std::partial_sum(m_begin.begin(), m_begin.end(), m_begin.begin());
            std::vector<qsizetype> fill(m_begin.begin(), m_begin.end() - 1);
            for (qsizetype e = count - 1; e >= 0; --e)
                m_entries[size_t(fill[size_t(qint64(entries[e].reportNo) - low)]++)] = e;
            m_taken.assign(m_begin.size() - 1, false);
            return;
        }
        m_sorted.reserve(size_t(count));
        for (qsizetype e = count - 1; e >= 0; --e)
            m_sorted.emplace_back(entries[e].reportNo, e);
        std::stable_sort(
            m_sorted.begin(), m_sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < m_sorted.size(); ++i)
            m_entries[i] = m_sorted[i].second;
        m_taken.assign(m_sorted.size(), false);
    }

    // The entries of reportNo, the first time it is asked for; none after.
    std::span<const qsizetype> take(int reportNo)
    {
        std::size_t first = 0;
        std::size_t last = 0;
        std::size_t slot = 0;
        if (!m_begin.empty()) {
            const qint64 at = qint64(reportNo) - m_low;
            if (at < 0 || at + 1 >= qint64(m_begin.size()))
                return {};
            slot = size_t(at);
            first = size_t(m_begin[slot]);
            last = size_t(m_begin[slot + 1]);
        } else {
            const auto byNumber = [](const auto& entry, int number) { return entry.first < number; };
            const auto found = std::lower_bound(m_sorted.begin(), m_sorted.end(), reportNo, byNumber);
            first = size_t(found - m_sorted.begin());
            last = first;
            while (last < m_sorted.size() && m_sorted[last].first == reportNo)
                ++last;
            slot = first;
        }
        if (first == last || m_taken[slot])
            return {};
        m_taken[slot] = true;
        return std::span<const qsizetype>(m_entries).subspan(first, last - first);
    }

private:
    std::vector<qsizetype> m_entries; // grouped by report number
    // Flat: where each number's entries begin, from m_low on. Otherwise the numbers sorted.
    int m_low = 0;
    std::vector<qsizetype> m_begin;
    std::vector<std::pair<int, qsizetype>> m_sorted;
    std::vector<bool> m_taken; // by number (flat) or by the position of its first entry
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
    m_project = &project;
}

PlanLoader::PlanLoader(COpenProject& project, int userRole, PlanServer& server)
    : PlanLoader(project.taskList(), project.deletedReports(), userRole, server)
{
    m_project = &project;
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

bool PlanLoader::nextRecordIsChild(const QList<TaskListRecord>& records, qsizetype index, char level)
{
    if (index + 1 >= records.size())
        return false;
    const char next = records[index + 1].outlineLevel;
    return record_codes::isLevelByte(next) && next > level;
}

CTaskRecord PlanLoader::taskFromRecord(const TaskListRecord& record, int userRole)
{
    RecordTimes times;
    RecordReading reading{ reminderSlotOf(userRole), times };
    return taskFrom(record, userRole, reading);
}

void PlanLoader::buildTaskList(QList<TaskListRecord> records, const QList<PredecessorRecord>& links, int userRole)
{
    // The plan's dates are read on the midnight they were written at, not the reader's.
    WireTime::setPlanMidnight(WireTime::learnedMidnight(plannedTimes(records)));
    RecordTimes times;
    RecordReading reading{ reminderSlotOf(userRole), times };
    // Inserting after the last equal row keeps an ascending list ascending; a list that is not
    // (only ever handed in from outside a load) is searched from the front as it always was.
    const bool ascending = rowsAscending(m_list);
    m_list.reserve(m_list.count() + records.size());
    // Each task is made where the list takes it: a task moved in and left behind costs what a
    // hundred thousand of them add up to.
    const auto loaded = [&](qsizetype i) {
        const char level = record_codes::normalisedLevelByte(records[i].outlineLevel);
        CTaskRecord task = taskFrom(records[i], userRole, reading);
        task.m_bSummary = nextRecordIsChild(records, i, level);
        if (task.m_bSummary)
            task.m_strOwner.clear();
        task.m_preds = TaskPredecessors();
        // What this session loaded, to tell its own changes from another session's at the next save.
        setBaseToCurrent(task);
        // The record is done with: its texts the task does not share are given back now, for the
        // next tasks to take their memory rather than fresh pages.
        records[i] = TaskListRecord();
        return task;
    };
    for (qsizetype i = 0; i < records.size(); ++i) {
        // The task number as the task reads it from its record.
        const qsizetype pos = insertionPoint(m_list, TaggedText::toInt(records[i].taskNumber), ascending);
        m_list.insert(pos, loaded(i));
    }

    // The first link of a report number counts, and a report number names the first task holding it.
    const FirstByReport<const PredecessorRecord*> linkOf(
        links, [](const PredecessorRecord& l) { return int(l.reportNo); });
    const FirstByReport<int> taskNoOf(m_list, [](const CTaskRecord& task) { return task.m_nReportNo; });

    // What cannot be followed is left out of the plan, and told once the plan is built.
    m_linkCheck = StoredLinkCheck();
    for (qsizetype p = 0; p < m_list.count(); ++p) {
        const PredecessorRecord* link = linkOf.value(m_list.at(p).m_nReportNo, nullptr);
        if (!link)
            continue;
        const CTaskRecord& task = m_list.at(p);
        const auto positionOf = [&](int reportNo) {
            const int taskNo = taskNoOf.value(reportNo, 0);
            qsizetype pos = -1;
            return taskNo != 0 && FindTaskById(taskNo, pos, m_list) ? pos : qsizetype(-1);
        };
        const auto leftOut = [&](LinkLeftOut why, int reportNo, qsizetype pos) {
            if (why == LinkLeftOut::Missing)
                m_linkCheck.noteMissing(task, reportNo);
            else if (why == LinkLeftOut::Self)
                m_linkCheck.noteSelf(task);
            else
                m_linkCheck.noteSummary(task, m_list.at(pos));
        };
        const auto [preds, loaded] = gridPredecessors(task, link->predecessors, m_list, positionOf, leftOut);
        if (!mayHaveLinks(task))
            continue;
        const CTaskList::TaskEdit edit = m_list.edit(p);
        edit->m_preds = preds;
        // What this session loaded, to tell its own changes of links from another session's.
        edit->m_basePredReports = loaded;
    }
    m_linkCheck.findCircles(m_list);
}

void PlanLoader::attachAssignments(QList<AssignmentEntry> entries)
{
    // The first task holding a report number takes all its lines, so a later task with the same
    // number gets none.
    LinesByReport lines(entries);
    for (qsizetype p = 0; p < m_list.count(); ++p) {
        const CTaskList::TaskEdit edit = m_list.edit(p);
        CTaskRecord& task = *edit;
        const std::span<const qsizetype> own = lines.take(task.m_nReportNo);
        std::vector<TaskResourceAssignment> nodes;
        // A task without lines gets at most its owner, which ownedBy makes room for.
        if (!own.empty())
            nodes.reserve(own.size() + 1);
        for (const qsizetype e : own) {
            const AssignmentEntry& entry = entries[e];
            TaskResourceAssignment node;
            node.m_strResourceId = entry.resourceId;
            node.m_nUnits = entry.units;
            node.m_dCost = entry.amount;
            nodes.push_back(node);
        }
        ownedBy(nodes, task.m_strOwner);
        task.m_baseAssignments = nodes;
        task.m_assignments = std::move(nodes);
    }
}

bool PlanLoader::load()
{
    const bool read = readPlan();
    if (m_project)
        m_project->setPlanUnread(!read);
    return read;
}

bool PlanLoader::readPlan()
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

    // The links and the assignments come in while the task list is read, where the server can read
    // them aside; what that did not read whole is read the ordinary way.
    const std::unique_ptr<PlanReadAside> sideReads = m_server.readAside();
    PlanReadAside::Result readAside;
    QList<PredecessorRecord> links;
    const auto readLinks = [&] {
        int count = 0;
        if (!m_server.GetPredecessorList(links, count, true))
            links.clear();
    };
    if (!sideReads)
        readLinks();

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
            return false;
        }
    }
    if (sideReads) {
        readAside = sideReads->take();
        if (readAside.links)
            links = std::move(*readAside.links);
        else
            readLinks();
    }

    if (records.isEmpty()) {
        showMessage(kNoTasks, PromptIcon::Information);
    } else if (records.size() < kReservedRecordCount) {
        showMessage(kNotAPlan, PromptIcon::Information);
        return false;
    } else {
        if (!FilterTaskRecords(records)) {
            showMessage(kNoTasks, PromptIcon::Information);
            return true;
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
        if (readAside.assignments)
            assignments = std::move(*readAside.assignments);
        else
            assignments = m_server.GetResourceAssignments(&result);
        if (CServerError::isNoConnection(result)) {
            QString text;
            CServerError().ReportServerError(result, 0, text);
            showMessage(kCouldNotGetTaskList.arg(text), PromptIcon::Information);
            return false;
        }
    }

    // The last paint before the list is rebuilt: none may come while it is half built.
    stage(QStringLiteral("Building the task list"));
    // In place: a copy of a large plan's records would add to the opening's peak memory.
    QList<TaskListRecord> queued;
    RemoveDuplicateTaskRecords(records, m_deletedReports, &queued);
    QueuedRecordRemovals removals;
    for (const TaskListRecord& record : std::as_const(queued))
        removals.note(record);
    // The windows over the plan hear of one reload, not of every task; nothing in here asks the user
    // anything or waits, so no window paints while the list is half built.
    const CTaskList::ResetScope reload(m_list);
    buildTaskList(std::move(records), links, m_userRole);
    if (!m_list.isEmpty())
        attachAssignments(std::move(assignments));
    // What the plan could not take as the server stores it is told in one box: the records the next
    // save removes, the links it leaves out and the tasks whose dates run backwards.
    QList<const CTaskRecord*> reversed;
    for (const CTaskRecord& task : m_list)
        if (!task.m_bSummary && ReversedDates::reversed(task))
            reversed.append(&task);
    QStringList told;
    for (const QString& part : { removals.message(), m_linkCheck.message(), ReversedDates::message(reversed) })
        if (!part.isEmpty())
            told.append(part);
    if (!told.isEmpty())
        showMessage(told.join(QStringLiteral("\n\n")), PromptIcon::Warning);
    return true;
}

} // namespace dravik
