/*
 * Turns the record of a plan save into plain text for the dialog. text() writes the project's
 * dates and cost and then joins three sections, each built by its own function from the same
 * change record. A section numbers its entries from 1 and falls back to a "not changed" sentence
 * when it has none. A changed task can appear under both Schedule and Resources, since each tests
 * its own fields. No state is kept between calls.
 */
#include "risks/risks_occurred_summary.h"

#include "core/text/date_helpers.h"
#include "core/text/wire_time.h"

namespace dravik {

namespace {

// Works on its own copy, so the record keeps its comma. One comma at most is cut: "A,B," gives
// "A,B", and an empty list stays empty.
QString resources(QString list)
{
    // The save leaves a comma after every resource.
    if (list.endsWith(u','))
        list.chop(1);
    return list;
}

// Compares the full date and time, not just the day, so a shift within one day counts as moved.
bool moved(const QDateTime& before, const QDateTime& after)
{
    return before != after;
}

QString projectSentence(const PlanSaveChanges& c)
{
    const bool start = moved(c.oldStart, c.newStart);
    const bool end = moved(c.oldEnd, c.newEnd);
    const int oldDays = RisksOccurredSummary::durationDays(c.oldStart, c.oldEnd);
    const int newDays = RisksOccurredSummary::durationDays(c.newStart, c.newEnd);
    using S = RisksOccurredSummary;
    // With one end fixed the duration is told as well: a start moved from 7 to 9 December with the
    // end on the 11th goes from 5 days to 3. The two dates fill %1 and %2 together, then each
    // number takes the lowest marker left.
    if (start && !end)
        return QStringLiteral("The project start date has changed from '%1' to '%2', the project duration has changed "
                              "from %3 days to %4 days.")
            .arg(S::date(c.oldStart), S::date(c.newStart))
            .arg(oldDays)
            .arg(newDays);
    if (end && !start)
        return QStringLiteral("The project end date has changed from '%1' to '%2', the project duration has changed "
                              "from %3 days to %4 days.")
            .arg(S::date(c.oldEnd), S::date(c.newEnd))
            .arg(oldDays)
            .arg(newDays);
    // Both ends may move by the same amount: 7 to 11 December becoming 9 to 13 is 5 days either
    // way, and then only the dates are reported as changed.
    if (start && end) {
        if (oldDays == newDays)
            return QStringLiteral("The project start and end date have changed, the project duration has not changed.");
        return QStringLiteral("The project start and end date have changed, the project duration has changed from "
                              "%1 days to %2 days.")
            .arg(oldDays)
            .arg(newDays);
    }
    return QStringLiteral("The project start date, end date and, duration have not changed.");
}

QString scheduleSection(const PlanSaveChanges& c)
{
    QString text;
    int n = 0;
    for (const PlanChangeEntry& e : c.changes) {
        const bool start = moved(e.oldStart, e.newStart);
        const bool end = moved(e.oldEnd, e.newEnd);
        // New tasks belong to the scope section, and a task whose resources alone changed belongs
        // to the resource section.
        if (e.kind != PlanChangeEntry::kChanged || (!start && !end))
            continue;
        // The introduction is written at the first entry that qualifies, so it never stands above
        // an empty list.
        if (n == 0)
            text += QStringLiteral("The schedule of the following tasks have changed.\r\n");
        // The name is appended after the markers are filled, so a "%1" inside a task name stays as
        // typed.
        text += QStringLiteral("%1.\r\nTask id : %2\r\nTask Name : ").arg(++n).arg(e.taskNo) + e.name
            + QStringLiteral("\r\n");
        text += start ? QStringLiteral("Start Date : Changed from '%1' to '%2'\r\n")
                            .arg(RisksOccurredSummary::date(e.oldStart), RisksOccurredSummary::date(e.newStart))
                      : QStringLiteral("Start Date : Has not changed\r\n");
        text += end ? QStringLiteral("End Date : Changed from '%1' to '%2'\r\n")
                          .arg(RisksOccurredSummary::date(e.oldEnd), RisksOccurredSummary::date(e.newEnd))
                    : QStringLiteral("End Date : Has not changed\r\n");
    }
    if (n == 0)
        text += QStringLiteral("The schedule of the project tasks were not changed.");
    return text;
}

QString scopeSection(const PlanSaveChanges& c)
{
    QString text;
    int n = 0;
    for (const PlanChangeEntry& e : c.changes) {
        if (e.kind != PlanChangeEntry::kNew)
            continue;
        if (n == 0)
            text += QStringLiteral("The following new tasks were added.\r\n");
        // A new task has no earlier state to compare with, so only its new dates and its resources
        // after the save are given.
        text += QStringLiteral("%1.\r\nTask id : %2\r\nTask Name : ").arg(++n).arg(e.taskNo) + e.name
            + QStringLiteral("\r\nStart Date : ") + RisksOccurredSummary::date(e.newStart)
            + QStringLiteral("\r\nEnd Date : ") + RisksOccurredSummary::date(e.newEnd)
            + QStringLiteral("\r\nResources : ") + resources(e.resourcesAfter) + QStringLiteral("\r\n\r\n");
    }
    const bool added = n > 0;
    // Deleted tasks are numbered from 1 again, so added keeps whether the first list had entries.
    // Two new tasks and one deleted one are numbered 1, 2 and then 1; the fallback sentence needs
    // both lists to be empty.
    n = 0;
    for (const DeletedTaskEntry& d : c.deleted) {
        if (n == 0)
            text += QStringLiteral("The following tasks were deleted.\r\n");
        text += QStringLiteral("%1.\r\nTask id : %2\r\nTask Name : ").arg(++n).arg(d.taskNo) + d.name
            + QStringLiteral("\r\n\r\n");
    }
    if (!added && n == 0)
        text += QStringLiteral("The scope of the project was not changed.");
    return text;
}

QString resourceSection(const PlanSaveChanges& c)
{
    QString text;
    int n = 0;
    for (const PlanChangeEntry& e : c.changes) {
        // The lists are compared as stored text, so the same names in another order count as a
        // change. The closing comma is cut only for display.
        if (e.kind != PlanChangeEntry::kChanged || e.resourcesBefore == e.resourcesAfter)
            continue;
        if (n == 0)
            text += QStringLiteral("The Resources of the following tasks have changed.\r\n");
        text += QStringLiteral("%1.\r\nTask id : %2\r\nTask Name : ").arg(++n).arg(e.taskNo) + e.name
            + QStringLiteral("\r\nOld resource list : ") + resources(e.resourcesBefore)
            + QStringLiteral("\r\nNew resource list : ") + resources(e.resourcesAfter) + QStringLiteral("\r\n");
    }
    if (n == 0)
        text += QStringLiteral("The resource of the project tasks were not changed.");
    return text;
}

} // namespace

// These must match the headings text() writes, and the last three also the ones the dialog builds
// for its links, because both uses find them by searching the text.
const QStringList RisksOccurredSummary::kHeadings{ QStringLiteral("Project Details :-"), QStringLiteral("Schedule :-"),
    QStringLiteral("Scope :-"), QStringLiteral("Resources :-") };

QString RisksOccurredSummary::date(const QDateTime& time)
{
    // A time of 0 is no date (an old project's unset start): it has no weekday either. A task's date is
    // the day its writer stored, whatever the reader's zone.
    if (formatStoredDate(time, 1).isEmpty())
        return QString();
    const QDate day = WireTime::dayOf(time);
    // QDate numbers Monday 1 to Sunday 7, while the weekday name is asked for with Sunday as 1:
    // Monday gives 1 % 7 + 1 = 2, Sunday 7 % 7 + 1 = 1.
    return WeekdayName(day.dayOfWeek() % 7 + 1) + QStringLiteral(", ") + formatDay(day, 1);
}

int RisksOccurredSummary::durationDays(const QDateTime& start, const QDateTime& end)
{
    // A time of 0 is no date: an old project's unset start spans nothing, not the days since 1970.
    if (!start.isValid() || !end.isValid() || start.toSecsSinceEpoch() <= 0 || end.toSecsSinceEpoch() <= 0)
        return 0;
    // Counts calendar days with both ends included, so the time of day plays no part: 7 to 11
    // December is 4 + 1 = 5, and a single day is 1. An end before its start gives the same count
    // as the reverse.
    return static_cast<int>(qAbs(WireTime::dayOf(start).daysTo(WireTime::dayOf(end)))) + 1;
}

QString RisksOccurredSummary::text(const PlanSaveChanges& c)
{
    QString text = QStringLiteral("Project Details :-\r\n") + projectSentence(c) + QStringLiteral("\r\n");
    // Costs are shown with three decimals, so 1250.5 reads 1250.500.
    text += c.oldCost != c.newCost ? QStringLiteral("The project cost has changed from %1 to %2.")
                                         .arg(c.oldCost, 0, 'f', 3)
                                         .arg(c.newCost, 0, 'f', 3)
                                   : QStringLiteral("The project cost has not changed.");
    text += QStringLiteral("\r\n\r\n");
    text += QStringLiteral("Schedule :-\r\n\r\n") + scheduleSection(c) + QStringLiteral("\r\n\r\n");
    text += QStringLiteral("Scope :-\r\n\r\n") + scopeSection(c) + QStringLiteral("\r\n");
    text += QStringLiteral("Resources :-\r\n\r\n") + resourceSection(c);
    return text;
}

} // namespace dravik
