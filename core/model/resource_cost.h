#pragma once

#include "core/text/resource_text.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace dravik {

class CTaskList;
class CWorkCalendar;

// Prices the use of the project's resources from their rate records: the rate of a resource on a
// day, its average rate over a span, its cost for one task over the task's working days shared with
// the other tasks that use it, and one day's share of its rate. Days are calendar days (QDate), so a
// daylight-saving change can't move one. A resource id that is not in the rate list prices at 0.
class ResourceCosts {
public:
    ResourceCosts(QList<ResourceRateRecord> rates, const CTaskList& tasks, const CWorkCalendar& calendar);

    const ResourceRateRecord* find(const QString& id) const;
    // The number at the start of the cost text (a unit suffix such as " /d" is ignored).
    static double fixedRate(const ResourceRateRecord& resource);

    double rateOn(const QString& id, const QDate& day) const;
    double averageRate(const QString& id, const QDate& start, const QDate& end) const;
    // The resource's cost for the task over its working days, each day's rate divided among the
    // tasks using the resource that day. sharers gets the count of the task's last working day.
    double costForTask(
        const QString& id, const QDate& start, const QDate& end, int taskNo, int* sharers = nullptr) const;
    // One day's share of the rate: the task's start day, divided among the tasks using the resource then.
    double dayShare(const QString& id, const QDate& start, const QDate& end, int taskNo) const;

    // Every non-summary task that has the resource in its assignments and whose planned span holds
    // the day, whatever span it was first found by.
    int usersOn(const QString& id, const QDate& day) const;

    const QList<ResourceRateRecord>& rates() const { return m_rates; }

private:
    struct Sharer {
        QDate start;
        QDate end;
    };
    QList<Sharer> sharers(const QString& id, const QDate& start, const QDate& end, int taskNo) const;
    double rateOn(const ResourceRateRecord& resource, const QDate& day) const;

    QList<ResourceRateRecord> m_rates;
    const CTaskList& m_tasks;
    const CWorkCalendar& m_calendar;
};

// The project's rate list from record 100002; nothing when the record can't be read, so that a caller
// never prices a plan with an empty list by mistake.
std::optional<QList<ResourceRateRecord>> readResourceRates();

} // namespace dravik
