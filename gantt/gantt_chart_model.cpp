#include "gantt/gantt_chart_model.h"

#include "core/status_tables.h"
#include "core/task_list.h"
#include "core/task_list_queries.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace dravik::gantt {

namespace {

const char* const kFixedCategories[]
    = { "All Tasks", "Complete Tasks", "Incomplete Tasks", "Lagging Tasks", "Summary Tasks", "Critical Tasks" };

// The first node laid for each task number, in the order nodes are laid; a later node of the same
// number (a duplicate number) never replaces the first. Task numbers of a plan run from 1 without
// many gaps, so they index a table; any other numbering falls back to a hash.
class FirstNodeOfTaskNo {
public:
    FirstNodeOfTaskNo(const CTaskList& list)
    {
        int highest = 0;
        bool negative = false;
        for (const CTaskRecord& task : list) {
            highest = std::max(highest, task.m_nTaskNo);
            negative = negative || task.m_nTaskNo < 0;
        }
        m_dense = !negative && qsizetype(highest) <= 4 * list.Count() + 64;
        if (m_dense)
            m_table.assign(size_t(highest) + 1, -1);
    }

    void Add(int taskNo, int node)
    {
        if (!m_dense) {
            if (!m_hash.contains(taskNo))
                m_hash.insert(taskNo, node);
        } else if (m_table[size_t(taskNo)] < 0) {
            m_table[size_t(taskNo)] = node;
        }
    }
    // -1 when no node of that number was laid yet.
    int Find(int taskNo) const
    {
        if (!m_dense)
            return m_hash.value(taskNo, -1);
        return taskNo >= 0 && size_t(taskNo) < m_table.size() ? m_table[size_t(taskNo)] : -1;
    }

private:
    bool m_dense = false;
    std::vector<int> m_table;
    QHash<int, int> m_hash;
};

// Where a link from that node starts: the right end of its bar, at its row's centre.
QPoint AnchorOf(const GanttNode& node)
{
    return QPoint(node.bar.left() + node.bar.width(), node.centre());
}

void LinkSlot(std::vector<GanttNode>& nodes, int self, int slot, const FirstNodeOfTaskNo& anchors)
{
    GanttNode& node = nodes[size_t(self)];
    const int found = anchors.Find(node.predNo[size_t(slot)]);
    if (found < 0) {
        node.linkDrawn[size_t(slot)] = false;
        return;
    }
    node.linkDrawn[size_t(slot)] = true;
    node.anchor[size_t(slot)] = AnchorOf(nodes[size_t(found)]);
    node.predNode[size_t(slot)] = found;
    auto& successors = nodes[size_t(found)].successors;
    const int ownNo = node.taskNo;
    if (std::none_of(successors.begin(), successors.end(), [&](const auto& s) { return s.taskNo == ownNo; }))
        successors.insert(successors.begin(), GanttNode::Successor{ ownNo, self });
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

bool Shown(const CTaskRecord& task, const GanttFilter& filter, const QDate& today)
{
    if (filter.memberOn()) {
        if (filter.category == kCriticalTasks)
            return true;
        const bool assigned
            = std::any_of(task.m_assignments.begin(), task.m_assignments.end(), [&](const TaskResourceAssignment& a) {
                  return a.m_strResourceId.compare(filter.member, Qt::CaseInsensitive) == 0;
              });
        if (!assigned)
            return false;
    }
    switch (filter.category) {
    case kAllTasks:
    case kCriticalTasks:
        return true;
    case kCompleteTasks:
        return statusTables().isClosedStatus(task.m_nStatus);
    case kIncompleteTasks:
        return task.m_nStatus >= 0 && task.m_nStatus < StatusTables::kTaskStatusCount
            && statusTables().taskStatuses()[size_t(task.m_nStatus)].statusClass == 'o';
    case kLaggingTasks:
        return task.m_tPlannedEnd.isValid() && task.m_tPlannedEnd.date() < today;
    case kSummaryTasks:
        return task.m_bSummary;
    default:
        return task.m_nStatus == filter.category - kFirstStatusCategory;
    }
}

QString ResourcesText(const CTaskRecord& task)
{
    QStringList entries;
    for (const TaskResourceAssignment& a : task.m_assignments) {
        QString entry = a.m_strResourceId + QStringLiteral(" - ") + QString::number(a.m_dCost, 'f', 3);
        if (a.m_bOwner)
            entry += QStringLiteral(" (Task Owner)");
        entries.append(entry);
    }
    return entries.join(QStringLiteral(",\r\n"));
}

} // namespace

int PixelsPerDay(int scale)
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

int ScaleFromText(const QString& text)
{
    if (text.compare(QLatin1String("Days"), Qt::CaseInsensitive) == 0)
        return kScaleDays;
    if (text.compare(QLatin1String("Weeks"), Qt::CaseInsensitive) == 0)
        return kScaleWeeks;
    if (text.compare(QLatin1String("Months"), Qt::CaseInsensitive) == 0)
        return kScaleMonths;
    return 0;
}

QStringList CategoryTexts()
{
    QStringList texts;
    for (const char* text : kFixedCategories)
        texts.append(QString::fromLatin1(text));
    for (const char* name : StatusTables::kTaskStatusNames)
        texts.append(QString::fromLatin1(name));
    return texts;
}

int CategoryFromText(const QString& text)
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

float ProgressOfStatus(int status)
{
    static constexpr float kProgress[] = { 0.0f, 0.05f, 0.10f, 0.15f, 0.20f, 0.30f, 0.40f, 0.50f, 0.60f, 0.70f, 0.75f,
        0.80f, 0.90f, 0.95f, 0.95f, 0.95f, 1.0f, 1.0f, 1.0f, 1.0f };
    return status >= 0 && status < int(std::size(kProgress)) ? kProgress[status] : 0.0f;
}

void GanttChartModel::ComputeExtent(const CTaskList& list, int scale, const QDate& today)
{
    QDateTime first;
    QDateTime last;
    GetProjectSpan(first, last, list);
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
    m_taskCount = int(list.Count());
    m_spanDays = int(start.daysTo(end));
    if (scale == kScaleDays || scale == kScaleWeeks || scale == kScaleMonths) {
        m_scale = scale;
        m_width = (m_spanDays + 1) * PixelsPerDay(scale);
        m_height = (m_taskCount + 1) * kRowHeight;
    }
}

void GanttChartModel::BuildNodes(const CTaskList& list, const GanttFilter& filter, const QDate& today)
{
    m_nodes.clear();
    m_nodes.reserve(size_t(list.Count()));
    m_projectFinish = 0;
    const int pixels = PixelsPerDay(filter.scale);

    FirstNodeOfTaskNo anchors(list);
    std::vector<int> pending; // resolved newest first: kept oldest first and walked backwards
    for (qsizetype pos = 0; pos < list.Count(); ++pos) {
        const CTaskRecord& task = list.At(pos);
        if (!Shown(task, filter, today))
            continue;
        const int self = int(m_nodes.size());
        GanttNode& node = m_nodes.emplace_back();
        node.listPos = pos;
        node.taskNo = task.m_nTaskNo;
        node.name = task.m_strName;
        node.owner = task.m_strOwner;
        node.status = task.m_nStatus;
        node.statusName = StatusName(task.m_nStatus);
        node.progress = ProgressOfStatus(task.m_nStatus);
        node.resources = ResourcesText(task);
        node.cost = task.m_strCost;
        node.duration = task.m_strPlannedDays;
        node.start = task.m_tPlannedStart.date();
        node.end = task.m_tPlannedEnd.date();
        node.level = task.m_nLevel;
        node.summary = task.m_bSummary;
        node.milestone = task.m_bMilestone;

        const int length = int(node.start.daysTo(node.end));
        node.days = length == 0 ? 1 : length;
        const int fromChartStart = int(m_start.daysTo(node.start));
        const int centre = 10 + kRowHeight * self;
        node.bar = QRect(QPoint(fromChartStart * pixels, centre - 5),
            QPoint((fromChartStart + length + 1) * pixels - 1, centre + 5 - 1));

        bool waits = false;
        for (int slot = 0; slot < kPredecessorSlots; ++slot) {
            node.predNo[size_t(slot)] = task.m_preds.taskNo[size_t(slot)];
            node.predName[size_t(slot)] = task.m_preds.name[size_t(slot)];
            if (node.predNo[size_t(slot)] != 0)
                node.hasPredecessors = true;
        }
        if (node.hasPredecessors) {
            for (int slot = 0; slot < kPredecessorSlots; ++slot) {
                const int number = m_nodes[size_t(self)].predNo[size_t(slot)];
                if (number == 0)
                    continue;
                if (number < m_nodes[size_t(self)].taskNo)
                    LinkSlot(m_nodes, self, slot, anchors);
                else
                    waits = true;
            }
        }
        if (waits)
            pending.push_back(self);
        anchors.Add(m_nodes[size_t(self)].taskNo, self);
    }
    // A predecessor later in the list is known only once the whole list is laid out.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        const int self = *it;
        for (int slot = 0; slot < kPredecessorSlots; ++slot)
            if (m_nodes[size_t(self)].predNo[size_t(slot)] != 0)
                LinkSlot(m_nodes, self, slot, anchors);
        anchors.Add(m_nodes[size_t(self)].taskNo, self);
    }

    if (filter.computesCriticalPath())
        ComputeCriticalPath();
    if (filter.category == kCriticalTasks)
        KeepCriticalNodes(filter);
}

// The network is walked on compact arrays, not on the nodes: a node carries its texts and drawing,
// and a pass that hopped between nodes of a large plan would wait on memory at every link. Each pass
// settles a node once every node it waits on has settled (a count per node, a queue of the ready
// ones), so each link is looked at once a pass, whatever the order of the list or of the numbers.
// Summary tasks never settle; neither does anything that waits on one or on a cycle.
void GanttChartModel::ComputeCriticalPath()
{
    const int count = int(m_nodes.size());
    const size_t n = m_nodes.size();
    // One walk over the nodes takes what the passes need: each node's predecessors (once per slot),
    // its length and whether it is a summary. The links are then also grouped by predecessor.
    std::vector<int> firstPred(n + 1, 0);
    std::vector<int> predOf;
    predOf.reserve(n * 2);
    std::vector<int> days(n);
    std::vector<char> summary(n);
    std::vector<int> firstSuccessor(n + 1, 0);
    for (int i = 0; i < count; ++i) {
        const GanttNode& node = m_nodes[size_t(i)];
        for (const int pred : Predecessors(node)) {
            predOf.push_back(pred);
            ++firstSuccessor[size_t(pred) + 1];
        }
        firstPred[size_t(i) + 1] = int(predOf.size());
        days[size_t(i)] = node.days;
        summary[size_t(i)] = node.summary;
    }
    for (int i = 0; i < count; ++i)
        firstSuccessor[size_t(i) + 1] += firstSuccessor[size_t(i)];
    std::vector<int> successorOf(predOf.size());
    std::vector<int> waitsForward(n, 0);
    {
        std::vector<int> fill(firstSuccessor.begin(), firstSuccessor.end() - 1);
        for (int i = 0; i < count; ++i) {
            for (int k = firstPred[size_t(i)]; k < firstPred[size_t(i) + 1]; ++k)
                successorOf[size_t(fill[size_t(predOf[size_t(k)])]++)] = i;
            waitsForward[size_t(i)] = firstPred[size_t(i) + 1] - firstPred[size_t(i)];
        }
    }

    // Forward: the early dates. A predecessor has successors when a task that is not a summary
    // waits on it and it settled.
    std::vector<int> earlyFinish(n, -1);
    std::vector<int> ready;
    ready.reserve(n);
    for (int i = 0; i < count; ++i)
        if (!summary[size_t(i)] && waitsForward[size_t(i)] == 0)
            ready.push_back(i);
    std::vector<int> earlyStart(n, 0);
    for (size_t next = 0; next < ready.size(); ++next) {
        const int i = ready[next];
        earlyFinish[size_t(i)] = earlyStart[size_t(i)] + days[size_t(i)];
        m_projectFinish = std::max(m_projectFinish, earlyFinish[size_t(i)]);
        for (int k = firstSuccessor[size_t(i)]; k < firstSuccessor[size_t(i) + 1]; ++k) {
            const int s = successorOf[size_t(k)];
            earlyStart[size_t(s)] = std::max(earlyStart[size_t(s)], earlyFinish[size_t(i)]);
            if (--waitsForward[size_t(s)] == 0 && !summary[size_t(s)])
                ready.push_back(s);
        }
    }
    std::vector<char> hasSuccessors(n, 0);
    for (int i = 0; i < count; ++i)
        if (earlyFinish[size_t(i)] >= 0)
            for (int k = firstSuccessor[size_t(i)]; k < firstSuccessor[size_t(i) + 1]; ++k)
                hasSuccessors[size_t(i)] = hasSuccessors[size_t(i)] || !summary[size_t(successorOf[size_t(k)])];

    // Backward: the late dates. A task with successors waits on every one of them; one without
    // finishes with the project.
    std::vector<int> waitsBackward(n, 0);
    ready.clear();
    for (int i = 0; i < count; ++i) {
        if (hasSuccessors[size_t(i)])
            waitsBackward[size_t(i)] = firstSuccessor[size_t(i) + 1] - firstSuccessor[size_t(i)];
        if (!summary[size_t(i)] && waitsBackward[size_t(i)] == 0)
            ready.push_back(i);
    }
    std::vector<int> lateFinish(n, -1);
    std::vector<int> lateStart(n, -1);
    for (size_t next = 0; next < ready.size(); ++next) {
        const int i = ready[next];
        if (!hasSuccessors[size_t(i)])
            lateFinish[size_t(i)] = m_projectFinish;
        lateStart[size_t(i)] = lateFinish[size_t(i)] - days[size_t(i)];
        for (int k = firstPred[size_t(i)]; k < firstPred[size_t(i) + 1]; ++k) {
            const int pred = predOf[size_t(k)];
            // A task without successors finishes with the project whatever its links say.
            if (!hasSuccessors[size_t(pred)] && !summary[size_t(pred)])
                continue;
            int& finish = lateFinish[size_t(pred)];
            finish = finish == -1 ? lateStart[size_t(i)] : std::min(finish, lateStart[size_t(i)]);
            if (hasSuccessors[size_t(pred)] && --waitsBackward[size_t(pred)] == 0 && !summary[size_t(pred)])
                ready.push_back(pred);
        }
    }
    std::vector<char> backwardDone(n, 0);
    for (const int i : ready)
        backwardDone[size_t(i)] = 1;

    for (int i = 0; i < count; ++i) {
        GanttNode& node = m_nodes[size_t(i)];
        node.hasSuccessors = hasSuccessors[size_t(i)];
        node.forwardDone = earlyFinish[size_t(i)] >= 0;
        if (node.forwardDone) {
            node.earlyStart = earlyStart[size_t(i)];
            node.earlyFinish = earlyFinish[size_t(i)];
        }
        node.lateFinish = lateFinish[size_t(i)];
        node.backwardDone = backwardDone[size_t(i)];
        if (node.backwardDone)
            node.lateStart = lateStart[size_t(i)];
        // A node the forward pass never settled (it waits on a cycle) has no slack.
        if (node.backwardDone && node.forwardDone) {
            node.slack = node.lateFinish - node.earlyFinish;
            node.critical = node.slack == 0;
        }
    }
}

void GanttChartModel::KeepCriticalNodes(const GanttFilter& filter)
{
    std::vector<GanttNode> kept;
    for (GanttNode& node : m_nodes) {
        if (!node.critical)
            continue;
        if (filter.memberOn() && node.owner.compare(filter.member, Qt::CaseInsensitive) != 0)
            continue;
        GanttNode copy = std::move(node);
        copy.linkDrawn.fill(false);
        copy.predNode.fill(-1);
        for (GanttNode::Successor& s : copy.successors)
            s.node = -1;
        const int top = 5 + kRowHeight * int(kept.size());
        copy.bar = QRect(copy.bar.left(), top, copy.bar.width(), 10);
        kept.push_back(std::move(copy));
    }
    m_nodes = std::move(kept);
}

int GanttChartModel::NodeAt(const QPoint& point) const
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
