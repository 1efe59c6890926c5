/*
 * Keeps a task's start, end and duration consistent when one of them is edited, by asking the work
 * calendar for the values that follow. The edit handlers write straight into the shared
 * TaskSheetValues, so they take a snapshot first; after a computation, settle() either keeps the
 * new values or puts the snapshot back with a message. leave() checks the name, realigns the dates
 * if the duration is as it was opened, and refuses values that can't be stored.
 */
#include "plan/general_page_rules.h"

#include "core/prompt.h"
#include "core/model/task_storable_times.h"
#include "core/text/risk_text.h"
#include "core/text/wire_time.h"
#include "core/model/work_calendar.h"
#include "plan/task_sheet_values.h"

#include <QDateTime>

namespace dravik {

const QString CGeneralPageRules::kNameMissing = QStringLiteral("Please enter a name to identify this task");
const QString CGeneralPageRules::kNegativeDuration = QStringLiteral("The duration cannot be negative");

CGeneralPageRules::CGeneralPageRules(TaskSheetValues& values, const CWorkCalendar& calendar)
    : m_values(values)
    , m_calendar(calendar)
{
}

// Gives a null date when the calendar can't move today to a working day.
QDate CGeneralPageRules::defaultDate(const CWorkCalendar& calendar)
{
    QDateTime today = QDate::currentDate().startOfDay();
    return calendar.SkipNonWorkingDays(today, 1) ? today.date() : QDate();
}

bool CGeneralPageRules::nextWorkingDay(QDate& day) const
{
    QDateTime moved = day.startOfDay();
    if (!m_calendar.SkipNonWorkingDays(moved, 1))
        return false;
    day = moved.date();
    return true;
}

// Works on copies and writes start and end only on success. The start is written back too, as the
// calendar may move it.
bool CGeneralPageRules::schedule(QDate& start, QDate& end, int days) const
{
    QDateTime s = start.startOfDay(), e;
    if (!m_calendar.ComputeSchedule(s, e, days))
        return false;
    start = s.date();
    end = e.date();
    return true;
}

CGeneralPageRules::Step CGeneralPageRules::current() const
{
    return { m_values.start, m_values.end, m_values.duration, m_nLastDuration };
}

// Ends an edit: with computed false, or a valid date the wire format can't hold, it restores the
// snapshot and tells the user. The last duration goes back as well, so typing the refused number
// again is tried again and not skipped as unchanged.
bool CGeneralPageRules::settle(const Step& before, bool computed, const QDate& chosen)
{
    QString why;
    if (!computed) {
        why = TaskStorableTimes::unschedulable(m_values.taskNo, m_values.name.trimmed(), chosen);
    } else {
        for (const QDate& day : { m_values.start, m_values.end }) {
            if (day.isValid() && !WireTime::fits(day)) {
                why = TaskStorableTimes::refusal(m_values.taskNo, m_values.name.trimmed(), day.startOfDay());
                break;
            }
        }
    }
    if (why.isEmpty())
        return true;
    m_values.start = before.start;
    m_values.end = before.end;
    m_values.duration = before.duration;
    m_nLastDuration = before.lastDuration;
    showMessage(why + QStringLiteral(" The dates were left as they were."), PromptIcon::Information);
    return false;
}

// Which value gives way depends on where the new start falls. With a task from the 10th to the
// 14th, choosing the 12th keeps the end and recounts the duration, choosing the 20th keeps a
// duration above 1 and computes a new end, and choosing the 14th makes it a one-day task.
void CGeneralPageRules::startChosen(const QDate& start)
{
    const Step before = current();
    m_values.startChanged = true;
    m_values.datesChanged = true;
    m_values.start = start;
    const int n = days(m_values.duration);
    bool computed = true;
    if (start < m_values.end) {
        QDateTime s = start.startOfDay(), e = m_values.end.startOfDay();
        // With both dates given, -1 leaves the day count for the calendar to fill in.
        int days = -1;
        computed = m_calendar.ComputeSchedule(s, e, days);
        if (computed) {
            m_values.start = s.date();
            m_values.end = e.date();
            m_values.duration = QString::number(days);
        }
    } else if (start > m_values.end) {
        if (n > 1) {
            QDate s = start, e;
            computed = schedule(s, e, n);
            if (computed) {
                m_values.start = s;
                m_values.end = e;
            }
        } else if (n >= 0) {
            // A duration of 0 or 1 puts both dates on the same working day and keeps the duration
            // text.
            QDate s = start;
            computed = nextWorkingDay(s);
            m_values.start = s;
            m_values.end = s;
        }
    } else {
        QDate s = start;
        computed = nextWorkingDay(s);
        if (computed) {
            m_values.duration = QStringLiteral("1");
            m_values.start = s;
            m_values.end = s;
        }
    }
    settle(before, computed, start);
}

void CGeneralPageRules::endChosen(const QDate& end)
{
    const Step before = current();
    m_values.datesChanged = true;
    m_values.endChanged = true;
    m_values.end = end;
    // An end on the start gives 0 days here, whereas startChosen() makes the same pair 1 day.
    if (end == m_values.start) {
        m_values.duration = QStringLiteral("0");
        return;
    }
    bool computed = true;
    if (end < m_values.start) {
        const int n = days(m_values.duration);
        if (n == 0 || n == 1) {
            m_values.start = end;
        } else if (n > 1) {
            // The end is the fixed side here, so the start is computed backwards from it with the
            // duration kept.
            QDateTime s, e = end.startOfDay();
            int days = n;
            computed = m_calendar.ComputeStartDate(s, e, days);
            if (computed) {
                m_values.start = s.date();
                m_values.end = e.date();
            }
        }
    } else {
        QDateTime s = m_values.start.startOfDay(), e = end.startOfDay();
        int days = -1;
        computed = m_calendar.ComputeSchedule(s, e, days);
        if (computed) {
            m_values.duration = QString::number(days);
            m_values.start = s.date();
            m_values.end = e.date();
        }
    }
    settle(before, computed, end);
}

void CGeneralPageRules::durationTyped(const QString& text)
{
    const Step before = current();
    m_values.duration = text.trimmed();
    if (m_values.duration.isEmpty())
        return;
    int n = m_values.duration.toInt();
    if (n < 0) {
        showMessage(kNegativeDuration, PromptIcon::Information);
        // With n and the last duration both 0, the comparison below returns at once and the end
        // stays on the start.
        m_nLastDuration = 0;
        m_values.duration = QStringLiteral("0");
        m_values.end = m_values.start;
        n = 0;
    }
    if (n == m_nLastDuration)
        return;
    m_nLastDuration = n;
    // With 0 days the calendar refuses and the dates stay: that is no refusal.
    if (n == 0)
        return;
    QDate s = m_values.start, e;
    const bool computed = schedule(s, e, n);
    if (computed) {
        m_values.start = s;
        m_values.end = e;
    }
    settle(before, computed, QDate());
}

bool CGeneralPageRules::leave()
{
    if (m_values.name.isEmpty()) {
        showMessage(kNameMissing, PromptIcon::Information);
        return false;
    }
    m_values.name = m_values.name.trimmed();
    // A task's name goes into the risk log when a save moves or deletes the task.
    if (const auto fault = riskLogNameFault(QStringLiteral("task name"), m_values.name)) {
        showMessage(fault->message(), PromptIcon::Information);
        return false;
    }
    // A failure to realign changes nothing and shows no message here; for more than 1 day
    // unstorable() repeats the computation and refuses.
    if (m_values.duration.compare(m_values.openedDuration, Qt::CaseInsensitive) == 0) {
        const int n = days(m_values.duration);
        if (n == 0 || n == 1) {
            QDate s = m_values.start;
            if (nextWorkingDay(s)) {
                m_values.start = s;
                m_values.end = s;
            }
        } else if (n > 1) {
            QDate s = m_values.start, e;
            if (schedule(s, e, n)) {
                m_values.start = s;
                m_values.end = e;
            }
        }
    }
    if (const QString why = unstorable(); !why.isEmpty()) {
        showMessage(why, PromptIcon::Information);
        return false;
    }
    // Reached only when the checks above passed; both dates then count as changed, even if neither
    // was edited.
    m_values.endChanged = true;
    m_values.startChanged = true;
    return true;
}

// Gives the reason the values can't be stored, or an empty string. It computes on copies and
// changes nothing, and an invalid date is passed over.
QString CGeneralPageRules::unstorable() const
{
    const int n = days(m_values.duration);
    QDate s = m_values.start, e;
    if (n > 1 && s.isValid() && !schedule(s, e, n))
        return TaskStorableTimes::unschedulable(m_values.taskNo, m_values.name);
    for (const QDate& day : { m_values.start, m_values.end })
        if (day.isValid() && !WireTime::fits(day))
            return TaskStorableTimes::refusal(m_values.taskNo, m_values.name, day.startOfDay());
    return QString();
}

} // namespace dravik
