/*
 * Recognises tasks whose planned start day is later than their planned end day, and words the
 * notice about them. The two steps are separate: the notice describes whatever tasks it is given
 * and doesn't test them again.
 */
#include "core/model/reversed_dates.h"

#include "core/model/task_record.h"
#include "core/text/wire_time.h"

#include <QStringList>

namespace dravik {

namespace {

// A plan of thousands of such tasks is told of the first few.
constexpr qsizetype kNamed = 10;

} // namespace

bool ReversedDates::reversed(const CTaskRecord& task)
{
    // Only the days are compared: a start at 17:00 and an end at 08:00 on the same day don't
    // count, nor does a task missing either date.
    return task.m_tPlannedStart.isValid() && task.m_tPlannedEnd.isValid()
        && task.m_tPlannedStart.date() > task.m_tPlannedEnd.date();
}

QString ReversedDates::message(const QList<const CTaskRecord*>& tasks)
{
    if (tasks.isEmpty())
        return QString();
    QStringList lines;
    for (qsizetype i = 0; i < tasks.size() && i < kNamed; ++i) {
        const CTaskRecord& t = *tasks[i];
        // The name and dates go in by one arg call, so a "%3" within a name stays as typed.
        lines.append(QStringLiteral("Task %1 \"%2\" starts on %3, after its end on %4.")
                         .arg(t.m_nTaskNo)
                         .arg(t.m_strName, WireTime::dateText(t.m_tPlannedStart), WireTime::dateText(t.m_tPlannedEnd)));
    }
    // With 14 tasks, ten are named and this line counts the other 4.
    if (tasks.size() > kNamed)
        lines.append(QStringLiteral("And %1 more tasks.").arg(tasks.size() - kNamed));
    return lines.join(u'\n')
        + QStringLiteral("\n\nThese dates are kept as the server holds them, and so are the dates of the summaries "
                         "above them, until you change the task's start or end.");
}

} // namespace dravik
