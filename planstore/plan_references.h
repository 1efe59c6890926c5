#pragma once

#include "core/text/assignment_text.h"

#include <QList>
#include <QString>

namespace dravik {

class CTaskList;
class CWorkCalendar;
class ServerPlan;

// What a save checks of the merged plan before it writes: no task may name a resource the server's
// resource list no longer holds (another session removed it, this one assigned it meanwhile), since the
// assignment record would then name what the project does not have, and the resource could no longer
// be taken off. Such an assignment is taken off its task (an owner among them leaves the task without
// one), the task's cost follows from the resources it keeps and its summaries roll up; the user is told
// which task named which resource.
class PlanReferences {
public:
    static const QString kRemovedResources; // the message's first line

    PlanReferences(CTaskList& tasks, const CWorkCalendar& calendar);

    // Takes off what the server's resource list, as the save read it, no longer holds. Only a resource
    // that the server's assignments name nowhere can have been removed, since a resource in use is not
    // removed. The message that tells what was taken off, for the caller to show once it holds no
    // lock; empty when every resource named is the project's, or when the list could not be read or
    // holds none (nothing is taken off then).
    QString keepToServerResources(const ServerPlan& theirs);

private:
    CTaskList& m_tasks;
    const CWorkCalendar& m_calendar;
};

} // namespace dravik
