/*
 * Keeps fixed default names beside working copies that start empty, and answers look-ups from the
 * working copies alone. fillDefaults() has to run before the look-ups give useful answers; until
 * then names come back empty and no status counts as closed. The free functions at the end all go
 * through one shared instance, so filling or clearing it changes what every caller sees.
 */
#include "core/model/status_tables.h"

namespace dravik {

// A name's place is its status index, and kFirstClosedStatus depends on this order: 16 (Postponed)
// is still open, 17 (Obsolete) is the first closed one.
const std::array<const char*, StatusTables::kTaskStatusCount> StatusTables::kTaskStatusNames = {
    "New Task",
    "Started",
    "10% Complete",
    "20% Complete",
    "25% Complete",
    "30% Complete",
    "40% Complete",
    "50% Complete",
    "60% Complete",
    "70% Complete",
    "75% Complete",
    "80% Complete",
    "90% Complete",
    "Under Review",
    "Stalled",
    "Awaiting Data",
    "Postponed",
    "Obsolete",
    "Complete",
    "Others",
};

const std::array<const char*, StatusTables::kPriorityCount> StatusTables::kPriorityNames = {
    "Highest",
    "Very High",
    "Higher",
    "High",
    "Medium",
    "Low",
    "Lower",
    "Very Low",
    "Lowest",
};

const std::array<const char*, StatusTables::kReviewStatusCount> StatusTables::kReviewStatusNames = {
    "Not Reviewed",
    "Under Review",
    "Failed",
    "Passed",
};

void StatusTables::fillDefaults()
{
    // The loops below write only four of the twenty review rows, so the rest are emptied here.
    clear();
    for (int i = 0; i < kTaskStatusCount; ++i) {
        m_taskStatuses[i].name = QString::fromLatin1(kTaskStatusNames[i]);
        m_taskStatuses[i].statusClass = i < kFirstClosedStatus ? 'o' : 'c';
    }
    for (int i = 0; i < kPriorityCount; ++i)
        m_priorities[i] = QString::fromLatin1(kPriorityNames[i]);
    for (int i = 0; i < kReviewStatusCount; ++i)
        m_reviewStatuses[i] = QString::fromLatin1(kReviewStatusNames[i]);
}

void StatusTables::clear()
{
    *this = StatusTables();
}

QString StatusTables::statusName(int index) const
{
    if (index < 0 || index >= kTaskStatusCount)
        return QString();
    return m_taskStatuses[index].name;
}

int StatusTables::statusIndexFromName(const QString& name) const
{
    for (int i = 0; i < kTaskStatusCount; ++i) {
        if (m_taskStatuses[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    // An unknown name gives the same answer as "New Task"; a caller who must tell them apart has
    // to check the name itself.
    return 0;
}

bool StatusTables::isClosedStatus(int index) const
{
    return index >= 0 && index < kTaskStatusCount && m_taskStatuses[index].statusClass == 'c';
}

QString StatusTables::priorityName(int index) const
{
    if (index < 0 || index >= kPriorityCount)
        return QString();
    return m_priorities[index];
}

QString StatusTables::reviewStatusName(int index) const
{
    // The bound is the row count, not the number of defaults: rows 4 to 19 are valid and give an
    // empty name after fillDefaults().
    if (index < 0 || index >= kReviewStatusRows)
        return QString();
    return m_reviewStatuses[index];
}

StatusTables& statusTables()
{
    static StatusTables tables;
    return tables;
}

QString StatusName(int index)
{
    return statusTables().statusName(index);
}

int StatusIndexFromName(const QString& name)
{
    return statusTables().statusIndexFromName(name);
}

} // namespace dravik
