#pragma once

#include "core/model/cost_series.h"

#include <QDate>
#include <QList>
#include <QString>

#include <initializer_list>

namespace graphstest {

// One resource's entry of a day: amount and the tasks using it, the newest first.
inline dravik::ResourceCostEntry use(const char* id, double amount, std::initializer_list<int> tasks)
{
    return { QString::fromLatin1(id), amount, QList<int>(tasks) };
}

// count empty working days from first; a test then puts entries into the days it needs.
inline QList<dravik::CostDayNode> makeDays(const QDate& first, int count)
{
    QList<dravik::CostDayNode> days;
    for (int i = 0; i < count; ++i)
        days.append({ first.addDays(i), 0.0, false, {} });
    return days;
}

} // namespace graphstest
