#include "bench/plan_shape.h"

#include <algorithm>
#include <cstdint>

namespace benchseed {

namespace {

const std::vector<std::string> kChainOwners{ "alice", "bob", "carol", "dave", "erin" };
const std::vector<std::string> kOutlineResources{ "alice", "bob", "carol", "dave", "erin", "frank", "grace", "henry" };

// The Chain plan's first tasks of a summary start in a cycle within eleven years, so that no plan
// outgrows the wire's 32-bit seconds; the others follow their predecessors when scheduled.
constexpr int kDateCycleDays = 4000;
const QDate kFirstDay(2025, 1, 6); // a Monday

std::vector<ShapedTask> chainPlan(int tasks, int childrenPerSummary)
{
    std::vector<ShapedTask> plan;
    plan.reserve(size_t(std::max(tasks, 0)));
    const auto isSummary = [&](int no) { return (no - 1) % (childrenPerSummary + 1) == 0; };
    for (int no = 1; no <= tasks; ++no) {
        ShapedTask& t = plan.emplace_back();
        t.no = no;
        t.summary = isSummary(no);
        t.level = t.summary ? 0 : 1;
        t.name = (t.summary ? "Phase " : "Task ") + std::to_string(no);
        t.start = kFirstDay.addDays((no / 2) % kDateCycleDays);
        t.end = t.start.addDays(1);
        t.workingDays = 2;
        t.status = no % 20;
        if (!t.summary)
            t.owner = kChainOwners[size_t(no % 5)];
        if (no > 1 && !t.summary && !isSummary(no - 1))
            t.predecessors[0] = no - 1;
    }
    return plan;
}

// The Outline plan's make-up.
constexpr int kTasksPerDeliverable = 8;
constexpr int kDeliverablesPerPackage = 5;
constexpr int kPackagesPerPhase = 12;
constexpr int kTasksPerPhase = 1 + kPackagesPerPhase * (1 + kDeliverablesPerPackage * (1 + kTasksPerDeliverable));
constexpr int kSpanWorkingDays = 1900;
// Deliverables of a package start this many working days apart, packages of a phase this many.
constexpr int kDeliverableStagger = 6;
constexpr int kPackageStagger = 20;
constexpr int kLongestTask = 5;
// How much longer than its shaped length a phase may run once every task waits for its predecessors.
constexpr int kStretch = 3;
constexpr int kLongestPhase = (kPackagesPerPhase - 1) * kPackageStagger
    + (kDeliverablesPerPackage - 1) * kDeliverableStagger + kTasksPerDeliverable * (kLongestTask + 1);
// Out of a hundred tasks: how many also follow the task two places up in the deliverable before
// theirs, how many follow a task of a phase long finished, and how many share their work.
constexpr std::uint32_t kSiblingLinks = 65;
constexpr std::uint32_t kFarLinks = 9;
constexpr std::uint32_t kShared = 30;

std::uint32_t mix(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Working days counted from the plan's first Monday, weekends skipped.
QDate workingDay(int index)
{
    return kFirstDay.addDays(7 * (index / 5) + index % 5);
}

struct Leaf {
    int no = 0;
    int first = 0; // working days
    int last = 0;
};

class OutlineMaker {
public:
    explicit OutlineMaker(int tasks)
        : m_tasks(tasks)
    {
        m_plan.reserve(size_t(std::max(tasks, 0)));
        const int phases = std::max(1, (tasks + kTasksPerPhase - 1) / kTasksPerPhase);
        m_phaseSpacing = phases > 1 ? double(kSpanWorkingDays - kLongestPhase) / (phases - 1) : 0.0;
        // A phase this many phases back has ended before the next one starts, even once its links have
        // stretched it beyond its shaped length.
        m_finishedGap = m_phaseSpacing > 0 ? int(kStretch * kLongestPhase / m_phaseSpacing) + 1 : phases;
        for (int p = 0; p < phases && full() == false; ++p)
            phase(p);
        for (ShapedTask& t : m_plan) {
            if (!t.summary)
                continue;
            // A summary the plan's size cut off before its first task.
            if (!t.start.isValid())
                t.start = t.end = m_plan.back().end.isValid() ? m_plan.back().end : workingDay(0);
            t.workingDays = workingDaysOf(t.start, t.end);
        }
    }

    std::vector<ShapedTask> take() { return std::move(m_plan); }

private:
    bool full() const { return int(m_plan.size()) >= m_tasks; }

    static int workingDaysOf(const QDate& start, const QDate& end)
    {
        int days = 0;
        for (QDate d = start; d <= end; d = d.addDays(1))
            days += d.dayOfWeek() <= 5;
        return days;
    }

    // Opens a summary, which the tasks below it widen.
    void summary(int level, const std::string& name)
    {
        ShapedTask& t = m_plan.emplace_back();
        t.no = int(m_plan.size());
        t.level = level;
        t.summary = true;
        t.name = name;
        m_open[size_t(level)] = m_plan.size() - 1;
        m_depth = level + 1;
    }

    void widen(const QDate& start, const QDate& end)
    {
        for (int level = 0; level < m_depth; ++level) {
            ShapedTask& s = m_plan[m_open[size_t(level)]];
            if (!s.start.isValid() || start < s.start)
                s.start = start;
            if (!s.end.isValid() || end > s.end)
                s.end = end;
        }
    }

    void phase(int phase)
    {
        summary(0, "Phase " + std::to_string(phase + 1));
        m_phaseLeaves.push_back(int(m_leaves.size()));
        const int phaseStart = int(phase * m_phaseSpacing);
        std::vector<Leaf> packageEnd; // the first deliverable of the package before
        for (int package = 0; package < kPackagesPerPhase && !full(); ++package) {
            summary(1, "Package " + std::to_string(phase + 1) + "." + std::to_string(package + 1));
            const int packageStart = phaseStart + package * kPackageStagger;
            std::vector<Leaf> before; // the deliverable before, in this package
            for (int deliverable = 0; deliverable < kDeliverablesPerPackage && !full(); ++deliverable) {
                summary(2,
                    "Deliverable " + std::to_string(phase + 1) + "." + std::to_string(package + 1) + "."
                        + std::to_string(deliverable + 1));
                std::vector<Leaf> these;
                int day = packageStart + deliverable * kDeliverableStagger;
                for (int i = 0; i < kTasksPerDeliverable && !full(); ++i) {
                    ShapedTask& t = m_plan.emplace_back();
                    t.no = int(m_plan.size());
                    const std::uint32_t hash = mix(std::uint32_t(t.no));
                    t.level = 3;
                    t.name = "Task " + std::to_string(phase + 1) + "." + std::to_string(package + 1) + "."
                        + std::to_string(deliverable + 1) + "." + std::to_string(i + 1);
                    t.milestone = deliverable == kDeliverablesPerPackage - 1 && i == kTasksPerDeliverable - 1;
                    t.workingDays = t.milestone ? 1 : 1 + int(hash % kLongestTask);
                    t.start = workingDay(day);
                    t.end = workingDay(day + t.workingDays - 1);
                    t.status = t.no % 20;
                    t.owner = kOutlineResources[(size_t(phase) * 3 + size_t(package) + size_t(i)) % 8];
                    if ((hash >> 8) % 100 < kShared)
                        t.sharedWith.push_back(kOutlineResources[(hash >> 16) % 8]);
                    if (t.sharedWith.size() == 1 && t.sharedWith[0] == t.owner)
                        t.sharedWith.clear();
                    size_t slot = 0;
                    const auto follow = [&](int no) {
                        if (no > 0 && no != t.no && slot < t.predecessors.size()
                            && std::find(t.predecessors.begin(), t.predecessors.end(), no) == t.predecessors.end())
                            t.predecessors[slot++] = no;
                    };
                    if (i > 0)
                        follow(these.back().no); // the chain within the deliverable
                    else if (!before.empty())
                        follow(before[std::min<size_t>(1, before.size() - 1)].no);
                    else if (!packageEnd.empty())
                        follow(packageEnd.back().no);
                    // A phase's first task waits for nothing: phases run side by side, and a plan
                    // scheduled by its links stays within its span whatever its size.
                    if (i >= 2 && before.size() > size_t(i - 2) && (hash >> 4) % 100 < kSiblingLinks)
                        follow(before[size_t(i - 2)].no);
                    if (phase >= m_finishedGap && (hash >> 12) % 100 < kFarLinks) {
                        const int back = int(mix(hash) % std::uint32_t(phase - m_finishedGap + 1));
                        const int first = m_phaseLeaves[size_t(back)];
                        const int count = m_phaseLeaves[size_t(back) + 1] - first;
                        follow(m_leaves[size_t(first) + mix(hash ^ 0x5bd1e995U) % std::uint32_t(count)].no);
                    }
                    widen(t.start, t.end);
                    const Leaf leaf{ t.no, day, day + t.workingDays - 1 };
                    these.push_back(leaf);
                    m_leaves.push_back(leaf);
                    day += t.workingDays;
                }
                if (deliverable == 0)
                    packageEnd = these;
                before = std::move(these);
            }
        }
    }

    int m_tasks = 0;
    std::vector<ShapedTask> m_plan;
    std::array<size_t, 3> m_open{};
    int m_depth = 0;
    double m_phaseSpacing = 0;
    int m_finishedGap = 0;
    std::vector<Leaf> m_leaves;
    std::vector<int> m_phaseLeaves; // each phase's first leaf in m_leaves
};

} // namespace

const char* shapeName(ShapeKind kind)
{
    return kind == ShapeKind::Outline ? "outline" : "chain";
}

const std::vector<std::string>& resourcesOf(ShapeKind kind)
{
    return kind == ShapeKind::Outline ? kOutlineResources : kChainOwners;
}

std::vector<ShapedTask> shapePlan(ShapeKind kind, int tasks, int childrenPerSummary)
{
    if (kind == ShapeKind::Chain)
        return chainPlan(tasks, childrenPerSummary);
    return OutlineMaker(tasks).take();
}

} // namespace benchseed
