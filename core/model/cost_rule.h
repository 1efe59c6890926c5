#pragma once

#include "core/model/task_record.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace dravik {

// The cost rule, written once: the cost update, the pricing of what a command or a merge touched, the
// walk over a span no index answers, the Resources page and the cost graphs all work a share out here,
// so that no two of them can ever disagree on a task's cost.
class CostRule {
public:
    // A person's amount for a task over its days start..end: each working day's rate divided among the
    // tasks using him that day. rateOn(day) gives the day's rate, none on a day off; usersOn(day) how many
    // tasks use him that day (asked of working days only, in day order; fewer than one counts as one).
    template <class RateOn, class UsersOn>
    static double personAmount(const QDate& start, const QDate& end, RateOn&& rateOn, UsersOn&& usersOn)
    {
        double amount = 0.0;
        if (!start.isValid() || !end.isValid())
            return amount;
        for (qint64 d = start.toJulianDay(); d <= end.toJulianDay(); ++d) {
            const QDate day = QDate::fromJulianDay(d);
            if (const std::optional<double> rate = rateOn(day))
                amount += *rate / qMax(1, int(usersOn(day)));
        }
        return amount;
    }

    // A sharable resource's amount for a task: the rate of the task's first day, divided among the tasks
    // sharing that day (fewer than one counts as one).
    static double sharedAmount(double firstDayRate, int sharers) { return firstDayRate / qMax(1, sharers); }

    // A task's cost: the sum of its amounts, in the order of its lines.
    static double amountsOf(const std::vector<TaskResourceAssignment>& lines);
    // The same as the cost text a task and its record carry.
    static QString costOf(const std::vector<TaskResourceAssignment>& lines);
};

} // namespace dravik
