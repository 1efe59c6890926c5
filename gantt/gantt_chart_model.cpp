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

// The first anchor of each task number, in the order anchors were laid; later anchors of the same
// number (a duplicate number, a re-laid pending node) never replace the first.
struct AnchorList {
    struct Anchor {
        QPoint point;
        int node = -1;
    };
    QHash<int, Anchor> first;

    void Add(int taskNo, const QPoint& point, int node)
    {
        if (!first.contains(taskNo))
            first.insert(taskNo, Anchor{ point, node });
    }
    const Anchor* Find(int taskNo) const
    {
        auto it = first.constFind(taskNo);
        return it == first.cend() ? nullptr : &*it;
    }
};

void LinkSlot(std::vector<GanttNode>& nodes, int self, int slot, const AnchorList& anchors)
{
    GanttNode& node = nodes[size_t(self)];
    const AnchorList::Anchor* found = anchors.Find(node.predNo[size_t(slot)]);
    if (!found) {
        node.linkDrawn[size_t(slot)] = false;
        return;
    }
    node.linkDrawn[size_t(slot)] = true;
    node.anchor[size_t(slot)] = found->point;
    node.predNode[size_t(slot)] = found->node;
    auto& successors = nodes[size_t(found->node)].successors;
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

// The deferred rounds of a pass: tries the waiting nodes in order, round after round, until none
// waits or the cap is reached. A round that settles nothing leaves the same state for every later
// round (the rest is a cycle or waits on a summary task), so it ends the rounds.
template <typename TrySettle>
void SettleDeferred(std::vector<int>& waiting, TrySettle trySettle)
{
    for (int round = 0; round < GanttChartModel::kMaxDeferredIterations && !waiting.empty(); ++round) {
        std::vector<int> still;
        for (const int i : waiting)
            if (!trySettle(i))
                still.push_back(i);
        if (still.size() == waiting.size())
            break;
        waiting.swap(still);
    }
}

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

    AnchorList anchors;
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
        const GanttNode& laid = m_nodes[size_t(self)];
        anchors.Add(laid.taskNo, QPoint(laid.bar.left() + laid.bar.width(), centre), self);
    }
    // A predecessor later in the list is known only once the whole list is laid out.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        const int self = *it;
        for (int slot = 0; slot < kPredecessorSlots; ++slot)
            if (m_nodes[size_t(self)].predNo[size_t(slot)] != 0)
                LinkSlot(m_nodes, self, slot, anchors);
        const GanttNode& node = m_nodes[size_t(self)];
        anchors.Add(node.taskNo, QPoint(node.bar.left() + node.bar.width(), node.centre()), self);
    }

    if (filter.computesCriticalPath())
        ComputeCriticalPath();
    if (filter.category == kCriticalTasks)
        KeepCriticalNodes(filter);
}

void GanttChartModel::ComputeCriticalPath()
{
    ForwardPass();
    BackwardPass();
}

void GanttChartModel::ForwardPass()
{
    std::vector<int> waiting;
    for (int i = 0; i < int(m_nodes.size()); ++i)
        if (!m_nodes[size_t(i)].summary && !SettleForward(m_nodes[size_t(i)]))
            waiting.push_back(i);
    // The later rounds take the node that waited last first.
    std::reverse(waiting.begin(), waiting.end());
    SettleDeferred(waiting, [this](int i) { return SettleForward(m_nodes[size_t(i)]); });
}

void GanttChartModel::BackwardPass()
{
    std::vector<int> waiting;
    for (int i = int(m_nodes.size()) - 1; i >= 0; --i)
        if (!m_nodes[size_t(i)].summary && !SettleBackward(m_nodes[size_t(i)]))
            waiting.push_back(i);
    SettleDeferred(waiting, [this](int i) { return SettleBackward(m_nodes[size_t(i)]); });
}

// A node is ready once every predecessor it has in the chart is settled, whatever their task
// numbers: tasks moved in the plan keep their numbers, and a chain numbered against the list must
// not wait one round a task.
bool GanttChartModel::SettleForward(GanttNode& node)
{
    int earlyStart = 0;
    bool ready = true;
    for (const int i : Predecessors(node)) {
        GanttNode& pred = m_nodes[size_t(i)];
        if (!pred.forwardDone) {
            ready = false;
            continue;
        }
        pred.hasSuccessors = true;
        earlyStart = std::max(earlyStart, pred.earlyFinish);
    }
    if (!ready)
        return false;
    node.earlyStart = earlyStart;
    node.earlyFinish = earlyStart + node.days;
    node.forwardDone = true;
    m_projectFinish = std::max(m_projectFinish, node.earlyFinish);
    return true;
}

bool GanttChartModel::SettleBackward(GanttNode& node)
{
    int lateFinish = node.lateFinish;
    if (node.hasSuccessors) {
        for (const GanttNode::Successor& s : node.successors) {
            if (s.node < 0)
                continue;
            const GanttNode& successor = m_nodes[size_t(s.node)];
            if (!successor.backwardDone)
                return false;
            lateFinish = lateFinish == -1 ? successor.lateStart : std::min(lateFinish, successor.lateStart);
        }
    } else {
        lateFinish = m_projectFinish;
    }
    node.lateFinish = lateFinish;
    node.lateStart = lateFinish - node.days;
    node.backwardDone = true;
    for (const int i : Predecessors(node)) {
        GanttNode& pred = m_nodes[size_t(i)];
        if (!pred.backwardDone)
            pred.lateFinish = pred.lateFinish == -1 ? node.lateStart : std::min(pred.lateFinish, node.lateStart);
    }
    // A node the forward pass never settled (it waits on a cycle) has no slack.
    if (node.forwardDone) {
        node.slack = node.lateFinish - node.earlyFinish;
        node.critical = node.slack == 0;
    }
    return true;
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
