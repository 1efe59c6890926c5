/*
 * Words the risk log for its readers: it turns each event and task change into sentences and lays
 * them out as rows. rows() calls the sentence functions and gives the rows that CRiskLogDlg shows,
 * while RiskLogPage calls the sentence functions directly; a change of wording here shows in both.
 * detailsText() turns one of those rows back into a single text. Nothing is stored between calls.
 */
#include "risks/risk_log_rows.h"

#include "core/text/date_helpers.h"
#include "core/text/wire_time.h"

#include <QLocale>

namespace dravik {

namespace {

// "Monday, 07 Dec 2026"
QString sentenceDate(const QDateTime& time)
{
    // A time of 0 is no date (an old project's unset start): it has no weekday either. A task's date is
    // the day its writer stored, whatever the reader's zone.
    if (formatStoredDate(time, 1).isEmpty())
        return QString();
    const QDate day = WireTime::dayOf(time);
    // Qt counts Monday as 1 and Sunday as 7, while WeekdayName() is given Sunday as 1: 7 % 7 + 1
    // is 1, Monday becomes 2 and Saturday 7.
    return WeekdayName(day.dayOfWeek() % 7 + 1) + QStringLiteral(", ") + formatDay(day, 1);
}

// Joins two sentences of one log line: the second after "The " when it stands alone, after
// " and, the " when it follows the first, so that lines written by every installation of a
// project read alike in the one log they share.
void join(QString& text, const QString& rest)
{
    text += text.isEmpty() ? QStringLiteral("The ") : QStringLiteral(" and, the ");
    text += rest;
}

} // namespace

const QString RiskLogRows::kNoRisksChosen = QStringLiteral("No risks were chosen when the changes happened");
const QStringList RiskLogRows::kTaskHeadings{ QStringLiteral("Task ID - Name"), QStringLiteral("Change Type"),
    QStringLiteral("Schedule Change"), QStringLiteral("Resource Change") };

QString RiskLogRows::eventTime(const QDateTime& time)
{
    // The locale is fixed, so the names do not follow the reader's system. AP makes hh a 12-hour
    // clock: 14:05:09 reads 02:05:09 PM.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(time, QStringLiteral("dddd dd, MMMM yyyy - hh:mm:ss AP"));
}

QString RiskLogRows::scheduleSentence(const RiskLogEvent& e)
{
    QString text;
    if (e.oldStart != e.newStart)
        text = QStringLiteral("The project start date was changed from '%1' to '%2'")
                   .arg(sentenceDate(e.oldStart), sentenceDate(e.newStart));
    // When only the end changed, join() begins the sentence with The; when the start changed too,
    // it links the two. An unset date leaves empty quotes.
    if (e.oldEnd != e.newEnd)
        join(text,
            QStringLiteral("project end date was changed from '%1' to '%2'")
                .arg(sentenceDate(e.oldEnd), sentenceDate(e.newEnd)));
    if (text.isEmpty())
        text = QStringLiteral("The project start or end dates were not changed");
    return text;
}

QString RiskLogRows::costSentence(const RiskLogEvent& e)
{
    if (e.oldCost == e.newCost)
        return QStringLiteral("The project cost was not changed");
    return QStringLiteral("The project cost changed from '%1' to '%2'")
        .arg(e.oldCost, 0, 'f', 3)
        .arg(e.newCost, 0, 'f', 3);
}

QString RiskLogRows::changeType(const RiskLogTaskChange& c)
{
    // New and deleted are tested first, so such a task gets that one sentence and its dates and
    // resources are not mentioned.
    if (c.isNew)
        return QStringLiteral("This new task was added");
    if (c.deleted)
        return QStringLiteral("This task was deleted");
    QString text;
    if (c.startChanged || c.endChanged)
        text = QStringLiteral("The task schedule was changed");
    // The two lists decide, not the resourcesChanged flag. With the schedule changed as well, the
    // result is: The task schedule was changed and, the task resources were changed.
    if (c.resourcesBefore != c.resourcesAfter)
        join(text, QStringLiteral("task resources were changed."));
    return text.isEmpty() ? QStringLiteral("None") : text;
}

QString RiskLogRows::scheduleChange(const RiskLogTaskChange& c)
{
    QString text;
    if (c.startChanged)
        text = QStringLiteral("The task start date was changed from '%1' to '%2'")
                   .arg(sentenceDate(c.oldStart), sentenceDate(c.newStart));
    if (c.endChanged)
        join(text,
            QStringLiteral("task end date was changed from '%1' to '%2'")
                .arg(sentenceDate(c.oldEnd), sentenceDate(c.newEnd)));
    return text.isEmpty() ? QStringLiteral("None") : text;
}

QString RiskLogRows::resourceChange(const RiskLogTaskChange& c)
{
    if (c.resourcesBefore == c.resourcesAfter)
        return QStringLiteral("None");
    // Both lists go into one arg() call, so a %1 or %2 inside a resource name stays as it is.
    return QStringLiteral("The tasks resource list was changed from '%1' to '%2'")
        .arg(c.resourcesBefore, c.resourcesAfter);
}

QList<RiskLogRows::Row> RiskLogRows::rows(const QList<RiskLogEvent>& events)
{
    QList<Row> rows;
    for (const RiskLogEvent& e : events) {
        const QString date = eventTime(e.time);
        // CRiskLogDlg::fill() depends on this order: a Risks row marks a new event, and the
        // Changed Tasks caption starts three rows below it.
        rows.append(
            { Kind::Risks, date, QStringLiteral("Risks occurred"), { e.risks.isEmpty() ? kNoRisksChosen : e.risks } });
        rows.append({ Kind::Schedule, date, QStringLiteral("Project Schedule"), { scheduleSentence(e) } });
        rows.append({ Kind::Cost, date, QStringLiteral("Project Cost"), { costSentence(e) } });
        const QString caption = QStringLiteral("Changed Tasks");
        rows.append({ Kind::TaskHeading, date, caption, kTaskHeadings });
        for (const RiskLogTaskChange& c : e.changes)
            rows.append({ Kind::Task, date, caption,
                { QStringLiteral("%1 - ").arg(c.taskNo) + c.name, changeType(c), scheduleChange(c),
                    resourceChange(c) } });
    }
    return rows;
}

QString RiskLogRows::detailsText(const Row& row)
{
    if (row.kind == Kind::TaskHeading)
        return QString();
    if (row.spans())
        return row.details.first();
    const QStringList labels{ QStringLiteral("Task ID - Name :"), QStringLiteral("Change Type :"),
        QStringLiteral("Schedule Change :"), QStringLiteral("Resource Change :") };
    QString text;
    // The labels follow the order in which rows() fills the details; value(i) gives an empty text
    // for a missing one.
    for (int i = 0; i < 4; ++i)
        text += labels[i] + QStringLiteral("\r\n") + row.details.value(i) + QStringLiteral("\r\n\r\n");
    return text;
}

} // namespace dravik
