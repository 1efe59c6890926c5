#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace dravik {

class CTaskList;
class CTaskRecord;
class CWorkCalendar;

// What a task's cost is worked out from: whether it is a summary, its planned days and the resources
// it uses. Two tasks alike in these cost alike.
struct CostInputs {
    bool summary = false;
    QDate start;
    QDate end;
    std::vector<QString> resources; // in the order of its assignment lines, each once

    static CostInputs of(const CTaskRecord& task);
    bool uses(const QString& id) const;
    bool operator==(const CostInputs&) const = default;
};

// The days a change of the plan touched, for each resource: the tasks of a resource whose span meets
// one of them are due for sharing its cost out again, and no other task is. Days are Julian day numbers.
class CostDays {
public:
    // The days of the task's span for each resource it uses (none for a summary, which uses none).
    void addTask(const CostInputs& task);
    // What a task was and now is: a resource both use over the same days, on a task that stays as it
    // was (a summary or not), is touched nowhere; for every other one, both spans are.
    void addChange(const CostInputs& was, const CostInputs& now);
    // What one task's change touched, found from what it was before the change and what it is after it:
    // none before for a task the change brought into the plan, none after for one it took out. Every
    // path that prices a change (a command's ledger, a merge, an import) finds its days here. A task at
    // pos that stopped being a summary, or gave up every resource it had, costs its own resources'
    // amounts from now on.
    void addDifference(const std::optional<CostInputs>& was, const std::optional<CostInputs>& now, qsizetype pos);
    void addDays(const QString& id, const QDate& start, const QDate& end);
    // Every day of the resource: each task using it is due.
    void addEveryDay(const QString& id) { m_everyDay.insert(id); }
    // Days whose working status changed: touched for every resource.
    void addDayForEveryone(const QDate& day);
    // A task at that position that stopped being a summary, or gave up every resource it had: its cost
    // is its own resources' amounts from now on.
    void addOwnCostOnly(qsizetype pos) { m_ownCostOnly.push_back(pos); }
    void merge(const CostDays& other);
    // The days of the plan's span that one calendar makes working and the other not, for everyone.
    static CostDays turnedBy(const CTaskList& tasks, const CWorkCalendar& before, const CWorkCalendar& now);

    bool isEmpty() const
    {
        return m_byResource.empty() && m_everyDay.empty() && m_everyone.empty() && m_ownCostOnly.empty();
    }
    // The days touched for one resource, gathered once into one sorted run of memory: each of its tasks
    // then asks only of its span.
    class Reach {
    public:
        // Whether a span of Julian days, start <= end, meets a touched day.
        bool meets(qint64 start, qint64 end) const;

    private:
        friend class CostDays;
        bool m_everyDay = false;
        // The days touched from m_first on, counted: how many come before each day. Kept only while
        // the days lie close together; days far apart are looked up in m_days.
        qint64 m_first = 0;
        std::vector<qint32> m_before;
        std::vector<qint64> m_days; // its own and those for everyone, each once, in order
    };
    Reach reachOf(const QString& id) const;
    // Whether the resource's tasks over start..end meet a touched day.
    bool meets(const QString& id, const QDate& start, const QDate& end) const;
    // The resources with days of their own; every other resource is touched on the days for everyone only.
    std::vector<QString> resources() const;
    bool touchesEveryone() const { return !m_everyone.empty(); }
    const std::vector<qsizetype>& ownCostOnly() const { return m_ownCostOnly; }

private:
    std::unordered_map<QString, std::set<qint64>> m_byResource;
    std::set<QString> m_everyDay;
    std::set<qint64> m_everyone;
    std::vector<qsizetype> m_ownCostOnly;
};

} // namespace dravik
