#include "gantt/gantt_chart_model.h"

#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/model/task_list_queries.h"

#include <QHash>

#include <memory>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace dravik::gantt {

namespace {

const char* const kFixedCategories[]
    = { "All Tasks", "Complete Tasks", "Incomplete Tasks", "Lagging Tasks", "Summary Tasks", "Critical Tasks" };

// The first node laid for each task number, in the order nodes are laid; a later node of the same
// number (a duplicate number) never replaces the first. Task numbers of a plan run from 1 without
// many gaps, so they index a table that grows with the highest number seen; a number far beyond the
// count of tasks, or below zero, goes to a hash instead.
class FirstNodeOfTaskNo {
public:
    explicit FirstNodeOfTaskNo(qsizetype taskCount)
        : m_tableLimit(4 * taskCount + 64)
    {
    }

    void add(int taskNo, int node)
    {
        if (!inTable(taskNo)) {
            if (!m_hash.contains(taskNo))
                m_hash.insert(taskNo, node);
            return;
        }
        if (size_t(taskNo) >= m_table.size())
            m_table.resize(std::max(size_t(taskNo) + 1, 2 * m_table.size()), -1);
        if (m_table[size_t(taskNo)] < 0)
            m_table[size_t(taskNo)] = node;
    }
    // -1 when no node of that number was laid yet.
    int find(int taskNo) const
    {
        if (!inTable(taskNo))
            return m_hash.value(taskNo, -1);
        return size_t(taskNo) < m_table.size() ? m_table[size_t(taskNo)] : -1;
    }

private:
    bool inTable(int taskNo) const { return taskNo >= 0 && qsizetype(taskNo) <= m_tableLimit; }

    qsizetype m_tableLimit;
    std::vector<int> m_table;
    QHash<int, int> m_hash;
};

// How many nodes ahead a walk that writes every node asks for the one it will write: a large plan's
// nodes are no longer in the cache when the next walk comes to them.
constexpr size_t kNodesAhead = 12;

void linkSlot(std::vector<GanttNode>& nodes, int self, int slot, const FirstNodeOfTaskNo& anchors)
{
    GanttNode& node = nodes[size_t(self)];
    const int found = anchors.find(node.predNo[size_t(slot)]);
    if (found >= 0)
        node.predNode[size_t(slot)] = found;
}

// The nodes a node's predecessor slots lead to; a slot naming no task in the chart leads nowhere.
class Predecessors {
public:
    explicit Predecessors(const GanttNode& node)
    {
        for (int slot = 0; slot < kPredecessorSlots; ++slot) {
            const int pred = node.predNode[size_t(slot)];
            if (node.predNo[size_t(slot)] != 0 && pred >= 0)
                m_nodes[size_t(m_count++)] = pred;
        }
    }
    const int* begin() const { return m_nodes.data(); }
    const int* end() const { return m_nodes.data() + m_count; }

private:
    std::array<int, kPredecessorSlots> m_nodes{};
    int m_count = 0;
};

bool assigned(const CTaskRecord& task, const QString& member)
{
    return std::any_of(task.m_assignments.begin(), task.m_assignments.end(),
        [&](const TaskResourceAssignment& a) { return a.m_strResourceId.compare(member, Qt::CaseInsensitive) == 0; });
}

} // namespace

int pixelsPerDay(int scale)
{
    switch (scale) {
    case kScaleDays:
        return 20;
    case kScaleWeeks:
        return 10;
    default:
        return 5;
    }
}

int scaleFromText(const QString& text)
{
    if (text.compare(QLatin1String("Days"), Qt::CaseInsensitive) == 0)
        return kScaleDays;
    if (text.compare(QLatin1String("Weeks"), Qt::CaseInsensitive) == 0)
        return kScaleWeeks;
    if (text.compare(QLatin1String("Months"), Qt::CaseInsensitive) == 0)
        return kScaleMonths;
    return 0;
}

QStringList categoryTexts()
{
    QStringList texts;
    for (const char* text : kFixedCategories)
        texts.append(QString::fromLatin1(text));
    for (const char* name : StatusTables::kTaskStatusNames)
        texts.append(QString::fromLatin1(name));
    return texts;
}

int categoryFromText(const QString& text)
{
    for (int i = 0; i < int(std::size(kFixedCategories)); ++i)
        if (text == QLatin1String(kFixedCategories[i]))
            return i;
    const auto& statuses = statusTables().taskStatuses();
    for (int i = 0; i < int(statuses.size()); ++i)
        if (!statuses[size_t(i)].name.isEmpty() && text == statuses[size_t(i)].name)
            return kFirstStatusCategory + i;
    return kAllTasks;
}

float progressOfStatus(int status)
{
    static constexpr float kProgress[] = { 0.0f, 0.05f, 0.10f, 0.15f, 0.20f, 0.30f, 0.40f, 0.50f, 0.60f, 0.70f, 0.75f,
        0.80f, 0.90f, 0.95f, 0.95f, 0.95f, 1.0f, 1.0f, 1.0f, 1.0f };
    return status >= 0 && status < int(std::size(kProgress)) ? kProgress[status] : 0.0f;
}

GanttChartModel::GanttChartModel() = default;
GanttChartModel::~GanttChartModel() = default;

void GanttChartModel::computeExtent(const CTaskList& list, int scale, const QDate& today)
{
    PlannedSpan span;
    gatherRows(list, &span);
    QDateTime first;
    QDateTime last;
    GetProjectSpan(first, last, span);
    QDate start = first.isValid() ? first.date() : today;
    QDate end = last.isValid() ? last.date() : today.addDays(10);

    start = start.addDays(-5);
    end = end.addDays(5);
    while (start.dayOfWeek() != Qt::Sunday)
        start = start.addDays(-1);
    while (end.dayOfWeek() != Qt::Saturday)
        end = end.addDays(1);

    m_start = start;
    m_end = end;
    m_taskCount = int(list.count());
    m_spanDays = int(start.daysTo(end));
    if (scale == kScaleDays || scale == kScaleWeeks || scale == kScaleMonths) {
        m_scale = scale;
        m_width = (m_spanDays + 1) * pixelsPerDay(scale);
        m_height = (m_taskCount + 1) * kRowHeight;
    }
}

void GanttChartModel::gatherRows(const CTaskList& list, PlannedSpan* span)
{
    m_rows.resize(size_t(list.count()));
    // The records lie far apart in memory, and one waited for at a time the walk would spend most of
    // its time waiting: ask for a record some way ahead while this one is read.
    constexpr qsizetype kAhead = 16;
    const CTaskRecord* const records = list.count() > 0 ? &list.at(0) : nullptr;
    for (qsizetype pos = 0; pos < list.count(); ++pos) {
        const CTaskRecord& task = records[pos];
        if (pos + kAhead < list.count()) {
            const char* ahead = reinterpret_cast<const char*>(records + pos + kAhead);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + offsetof(CTaskRecord, m_preds) + sizeof(TaskPredecessors::taskNo) - 1);
        }
        Row& row = m_rows[size_t(pos)];
        row.taskNo = task.m_nTaskNo;
        row.status = task.m_nStatus;
        row.level = task.m_nLevel;
        row.milestone = task.m_bMilestone;
        row.summary = task.m_bSummary;
        row.start = task.m_tPlannedStart.date();
        row.end = task.m_tPlannedEnd.date();
        row.endValid = task.m_tPlannedEnd.isValid();
        for (int slot = 0; slot < kPredecessorSlots; ++slot)
            row.predNo[size_t(slot)] = task.m_preds.taskNo[size_t(slot)];
        if (span)
            span->add(task);
    }
    m_rowsList = &list;
    m_rowsRevision = list.revision();
}

bool GanttChartModel::shown(const CTaskList& list, qsizetype pos, const GanttFilter& filter, const QDate& today) const
{
    // Only the team member's filter reads the task itself; the categories are decided on the row.
    if (filter.memberOn()) {
        if (filter.category == kCriticalTasks)
            return true;
        if (!assigned(list.at(pos), filter.member))
            return false;
    }
    const Row& row = m_rows[size_t(pos)];
    switch (filter.category) {
    case kAllTasks:
    case kCriticalTasks:
        return true;
    case kCompleteTasks:
        return statusTables().isClosedStatus(row.status);
    case kIncompleteTasks:
        return row.status >= 0 && row.status < StatusTables::kTaskStatusCount
            && statusTables().taskStatuses()[size_t(row.status)].statusClass == 'o';
    case kLaggingTasks:
        return row.endValid && row.end < today;
    case kSummaryTasks:
        return row.summary;
    default:
        return row.status == filter.category - kFirstStatusCategory;
    }
}

bool GanttChartModel::rowsCurrent(const CTaskList& list) const
{
    return m_rowsList == &list && m_rowsRevision != 0 && list.revision() == m_rowsRevision
        && qsizetype(m_rows.size()) == list.count();
}

// What the critical path needs of the chart, gathered while the nodes are laid so that the passes never
// go back to the nodes: per node its length and whether it is a summary, in one small record with the
// figures the passes settle, and the links, once per predecessor slot that leads to a node of the chart.
struct GanttChartModel::Network {
    struct Node {
        int days = 0;
        int earlyStart = 0;
        int earlyFinish = -1; // -1 while the forward pass has not settled it
        int lateFinish = -1;
        int waits = 0; // links not settled yet in the current pass
        bool summary = false;
        bool hasSuccessors = false;
        bool backwardDone = false;
    };
    std::vector<Node> nodes;
    std::vector<int> linkFrom; // the predecessor's node
    std::vector<int> linkTo; // the waiting node
    // The passes' own tables, kept from one build to the next: a large plan's would otherwise be
    // fresh memory, zeroed by the system page by page, at every build.
    std::vector<int> firstPred;
    std::vector<int> firstSuccessor;
    std::vector<int> predOf;
    std::vector<int> successorOf;
    std::vector<int> next;
    std::vector<int> ready;

    void Clear()
    {
        nodes.clear();
        linkFrom.clear();
        linkTo.clear();
    }

    void addLinksOf(const GanttNode& node, int self)
    {
        for (const int pred : Predecessors(node)) {
            linkFrom.push_back(pred);
            linkTo.push_back(self);
        }
    }
};

void GanttChartModel::buildNodes(const CTaskList& list, const GanttFilter& filter, const QDate& today)
{
    m_nodes.clear();
    m_nodes.reserve(size_t(list.count()));
    m_projectFinish = 0;
    m_criticalPathSteps = 0;
    const int pixels = pixelsPerDay(filter.scale);

    const bool critical = filter.computesCriticalPath();
    if (!m_network)
        m_network = std::make_unique<Network>();
    Network& network = *m_network;
    network.Clear();
    if (critical)
        network.nodes.reserve(size_t(list.count()));
    if (!rowsCurrent(list))
        gatherRows(list, nullptr);
    // Only a filter that leaves tasks out goes back to the list, for what the rows do not hold.
    const bool everyTask = filter.category == kCriticalTasks || (filter.category == kAllTasks && !filter.memberOn());
    FirstNodeOfTaskNo anchors(list.count());
    std::vector<int> pending; // resolved newest first: kept oldest first and walked backwards
    for (qsizetype pos = 0; pos < qsizetype(m_rows.size()); ++pos) {
        if (!everyTask && !shown(list, pos, filter, today))
            continue;
        const Row& task = m_rows[size_t(pos)];
        const int self = int(m_nodes.size());
        // Within the room reserved above, so the slot ahead is the nodes' own memory.
        if (size_t(self) + kNodesAhead < m_nodes.capacity())
            __builtin_prefetch(m_nodes.data() + self + kNodesAhead, 1);
        GanttNode& node = m_nodes.emplace_back();
        node.listPos = int(pos);
        node.taskNo = task.taskNo;
        node.status = task.status;
        node.progress = progressOfStatus(task.status);
        node.start = task.start;
        node.end = task.end;
        node.level = task.level;
        node.summary = task.summary;
        node.milestone = task.milestone;

        const int length = int(node.start.daysTo(node.end));
        node.days = length == 0 ? 1 : length;
        const int fromChartStart = int(m_start.daysTo(node.start));
        const int centre = 10 + kRowHeight * self;
        node.bar = QRect(QPoint(fromChartStart * pixels, centre - 5),
            QPoint((fromChartStart + length + 1) * pixels - 1, centre + 5 - 1));

        bool waits = false;
        for (int slot = 0; slot < kPredecessorSlots; ++slot) {
            node.predNo[size_t(slot)] = task.predNo[size_t(slot)];
            if (node.predNo[size_t(slot)] != 0)
                node.hasPredecessors = true;
        }
        if (node.hasPredecessors) {
            for (int slot = 0; slot < kPredecessorSlots; ++slot) {
                const int number = m_nodes[size_t(self)].predNo[size_t(slot)];
                if (number == 0)
                    continue;
                if (number < m_nodes[size_t(self)].taskNo)
                    linkSlot(m_nodes, self, slot, anchors);
                else
                    waits = true;
            }
        }
        if (waits)
            pending.push_back(self);
        else if (critical)
            network.addLinksOf(m_nodes[size_t(self)], self);
        if (critical) {
            Network::Node& settled = network.nodes.emplace_back();
            settled.days = m_nodes[size_t(self)].days;
            settled.summary = m_nodes[size_t(self)].summary;
        }
        anchors.add(m_nodes[size_t(self)].taskNo, self);
    }
    // A predecessor later in the list is known only once the whole list is laid out.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        const int self = *it;
        for (int slot = 0; slot < kPredecessorSlots; ++slot)
            if (m_nodes[size_t(self)].predNo[size_t(slot)] != 0)
                linkSlot(m_nodes, self, slot, anchors);
        if (critical)
            network.addLinksOf(m_nodes[size_t(self)], self);
        anchors.add(m_nodes[size_t(self)].taskNo, self);
    }

    if (critical)
        computeCriticalPath(network);
    if (filter.category == kCriticalTasks)
        keepCriticalNodes(filter, list);
}

// The network is walked on compact arrays, not on the nodes: a node carries its texts and drawing,
// and a pass that hopped between nodes of a large plan would wait on memory at every link. Each pass
// settles a node once every node it waits on has settled (a count per node, a queue of the ready
// ones), so each link is looked at once a pass, whatever the order of the list or of the numbers.
// Summary tasks never settle; neither does anything that waits on one or on a cycle.
void GanttChartModel::computeCriticalPath(Network& network)
{
    std::vector<Network::Node>& nodes = network.nodes;
    const size_t n = nodes.size();
    const size_t links = network.linkTo.size();
    // The links grouped by the node that waits (its predecessors) and by the predecessor (its
    // successors), each by counting.
    std::vector<int>& firstPred = network.firstPred;
    std::vector<int>& firstSuccessor = network.firstSuccessor;
    firstPred.assign(n + 1, 0);
    firstSuccessor.assign(n + 1, 0);
    for (size_t k = 0; k < links; ++k) {
        ++firstPred[size_t(network.linkTo[k]) + 1];
        ++firstSuccessor[size_t(network.linkFrom[k]) + 1];
    }
    for (size_t i = 0; i < n; ++i) {
        firstPred[i + 1] += firstPred[i];
        firstSuccessor[i + 1] += firstSuccessor[i];
    }
    std::vector<int>& predOf = network.predOf;
    std::vector<int>& successorOf = network.successorOf;
    predOf.resize(links);
    successorOf.resize(links);
    std::vector<int>& next = network.next;
    next.assign(firstPred.begin(), firstPred.end() - 1);
    for (size_t k = 0; k < links; ++k)
        predOf[size_t(next[size_t(network.linkTo[k])]++)] = network.linkFrom[k];
    next.assign(firstSuccessor.begin(), firstSuccessor.end() - 1);
    for (size_t k = 0; k < links; ++k)
        successorOf[size_t(next[size_t(network.linkFrom[k])]++)] = network.linkTo[k];

    // Forward: the early dates. A predecessor has successors when a task that is not a summary
    // waits on it and it settled.
    std::vector<int>& ready = network.ready;
    ready.clear();
    ready.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        nodes[i].waits = firstPred[i + 1] - firstPred[i];
        if (!nodes[i].summary && nodes[i].waits == 0)
            ready.push_back(int(i));
    }
    for (size_t next = 0; next < ready.size(); ++next) {
        const size_t i = size_t(ready[next]);
        Network::Node& node = nodes[i];
        m_criticalPathSteps += 1 + firstSuccessor[i + 1] - firstSuccessor[i];
        node.earlyFinish = node.earlyStart + node.days;
        m_projectFinish = std::max(m_projectFinish, node.earlyFinish);
        for (int k = firstSuccessor[i]; k < firstSuccessor[i + 1]; ++k) {
            Network::Node& successor = nodes[size_t(successorOf[size_t(k)])];
            successor.earlyStart = std::max(successor.earlyStart, node.earlyFinish);
            node.hasSuccessors = node.hasSuccessors || !successor.summary;
            if (--successor.waits == 0 && !successor.summary)
                ready.push_back(successorOf[size_t(k)]);
        }
    }

    // Backward: the late dates. A task with successors waits on every one of them; one without
    // finishes with the project.
    ready.clear();
    for (size_t i = 0; i < n; ++i) {
        Network::Node& node = nodes[i];
        node.waits = node.hasSuccessors ? firstSuccessor[i + 1] - firstSuccessor[i] : 0;
        if (!node.summary && node.waits == 0)
            ready.push_back(int(i));
    }
    for (size_t next = 0; next < ready.size(); ++next) {
        const size_t i = size_t(ready[next]);
        Network::Node& node = nodes[i];
        m_criticalPathSteps += 1 + firstPred[i + 1] - firstPred[i];
        node.backwardDone = true;
        if (!node.hasSuccessors)
            node.lateFinish = m_projectFinish;
        const int lateStart = node.lateFinish - node.days;
        for (int k = firstPred[i]; k < firstPred[i + 1]; ++k) {
            Network::Node& pred = nodes[size_t(predOf[size_t(k)])];
            // A task without successors finishes with the project whatever its links say.
            if (!pred.hasSuccessors && !pred.summary)
                continue;
            pred.lateFinish = pred.lateFinish == -1 ? lateStart : std::min(pred.lateFinish, lateStart);
            if (pred.hasSuccessors && --pred.waits == 0 && !pred.summary)
                ready.push_back(predOf[size_t(k)]);
        }
    }

    for (size_t i = 0; i < n; ++i) {
        const Network::Node& settled = nodes[i];
        if (i + kNodesAhead < n)
            __builtin_prefetch(m_nodes.data() + i + kNodesAhead, 1);
        GanttNode& node = m_nodes[i];
        node.hasSuccessors = settled.hasSuccessors;
        node.forwardDone = settled.earlyFinish >= 0;
        if (node.forwardDone) {
            node.earlyStart = settled.earlyStart;
            node.earlyFinish = settled.earlyFinish;
        }
        node.lateFinish = settled.lateFinish;
        node.backwardDone = settled.backwardDone;
        if (node.backwardDone)
            node.lateStart = settled.lateFinish - settled.days;
        // A node the forward pass never settled (it waits on a cycle) has no slack.
        if (node.backwardDone && node.forwardDone) {
            node.slack = node.lateFinish - node.earlyFinish;
            node.critical = node.slack == 0;
        }
    }
}

void GanttChartModel::keepCriticalNodes(const GanttFilter& filter, const CTaskList& list)
{
    std::vector<GanttNode> kept;
    for (GanttNode& node : m_nodes) {
        if (!node.critical)
            continue;
        if (filter.memberOn() && list.at(node.listPos).m_strOwner.compare(filter.member, Qt::CaseInsensitive) != 0)
            continue;
        GanttNode copy = std::move(node);
        copy.predNode.fill(-1);
        const int top = 5 + kRowHeight * int(kept.size());
        copy.bar = QRect(copy.bar.left(), top, copy.bar.width(), 10);
        kept.push_back(std::move(copy));
    }
    m_nodes = std::move(kept);
}

int GanttChartModel::nodeAt(const QPoint& point) const
{
    // Rows are laid out in order, so only the node of the point's row can hold it.
    if (point.y() < 0)
        return -1;
    const qsizetype row = point.y() / kRowHeight;
    if (row >= qsizetype(m_nodes.size()))
        return -1;
    return m_nodes[size_t(row)].bar.contains(point) ? int(row) : -1;
}

} // namespace dravik::gantt
