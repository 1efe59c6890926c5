/*
 * Builds two HTML tables, one of tasks and one of resources, by passing string templates to
 * CHtmlPage::write, which fills their placeholders with escaped values. WriteTaskListHtml goes
 * through the tasks in list order, drops those the filter leaves out, settles one look for the row
 * and hands both to writeTaskRow, which writes the cells from left to right. The look picks one of
 * three variants of each cell's markup, so a row has one background across its width. Nothing is
 * kept here between calls; the output gathers in the caller's page.
 */
#include "core/html/html_tables.h"

#include "core/text/date_helpers.h"
#include "core/html/html_page.h"
#include "core/model/late_rule.h"
#include "core/model/status_tables.h"

#include <QStringList>

namespace dravik {

namespace {

enum class RowKind {
    Summary,
    Late,
    Normal
};

// The three looks of one value cell: bold on grey for a summary, light red for a late task, plain.
struct CellLook {
    const char16_t* summary;
    const char16_t* late;
    const char16_t* normal;

    // Normal leaves the switch and shares the last return, so a value outside the enum would get
    // the plain look too.
    QStringView of(RowKind kind) const
    {
        switch (kind) {
        case RowKind::Summary:
            return summary;
        case RowKind::Late:
            return late;
        case RowKind::Normal:
            break;
        }
        return normal;
    }
};

// This cell also opens the table row, so it has to be written first; writeTaskRow closes the row
// after the cost. It takes the task number twice, as the anchor's name and as the text shown.
constexpr CellLook kIdCell{
    u"<tr><td align = \"center\" valign=\"top\" bgcolor = \"#DDDDDD\" width=\"8%%\"><font size =\"2\"><a "
    u"name=\"%d\"><strong>%d</strong></a></font></td>",
    u"<tr><td align = \"center\" bgcolor = \"#FFE6E6\" width=\"8%%\"><font size =\"2\"><a "
    u"name=\"%d\">%d</a></font></td>",
    u"<tr><td align = \"center\" width=\"8%%\"><font size =\"2\"><a name=\"%d\">%d</a></font></td>",
};

// The width must be a plain string literal: the compiler joins it with the u-prefixed pieces
// around it into one char16_t literal. CHtmlPage::write turns the doubled percent sign into one,
// so "14" ends up as a width of 14%. The non-breaking space after the placeholder means that an
// empty value still leaves something in the cell.
#define DRAVIK_VALUE_CELL(width)                                                                                       \
    CellLook                                                                                                           \
    {                                                                                                                  \
        u"<td width=\"" width "%%\" bgcolor = \"#DDDDDD\"><font size =\"2\"><strong>%s&nbsp;</strong></font></td>",    \
            u"<td width=\"" width "%%\" bgcolor = \"#FFE6E6\"><font size =\"2\">%s&nbsp;</font></td>",                 \
            u"<td width=\"" width "%%\"><font size =\"2\">%s&nbsp;</font></td>",                                       \
    }

constexpr CellLook kCell9 = DRAVIK_VALUE_CELL("9");
constexpr CellLook kCell14 = DRAVIK_VALUE_CELL("14");
constexpr CellLook kCell6 = DRAVIK_VALUE_CELL("6");
constexpr CellLook kCell18 = DRAVIK_VALUE_CELL("18");

#undef DRAVIK_VALUE_CELL

// The 6% value cell cut in two at its placeholder, for cells that hold links. Links are markup and
// would be escaped if passed as a value, so they are written between kOpen6 and kClose6. Both
// halves must be picked with the same row kind, because the summary look opens its bold text in
// one and closes it in the other.
constexpr CellLook kOpen6{
    u"<td width=\"6%%\" bgcolor = \"#DDDDDD\"><font size =\"2\"><strong>",
    u"<td width=\"6%%\" bgcolor = \"#FFE6E6\"><font size =\"2\">",
    u"<td width=\"6%%\"><font size =\"2\">",
};

constexpr CellLook kClose6{
    u"&nbsp;</strong></font></td>",
    u"&nbsp;</font></td>",
    u"&nbsp;</font></td>",
};

// Ten columns whose order and widths (8, 9, 14, 6, 18, 18, 6, 6, 6 and 9, together 100) match the
// cells writeTaskRow writes. A column added, moved or resized here needs the same change there.
constexpr const char16_t* kTaskHeader
    = u"<tr> \t\t\t\t\t<td align = \"center\" width=\"8%%\" bgcolor = \"#808080\"><font color = \"#FFFFFF\" size "
      u"=\"2\"><strong>ID</strong></font></td> \t\t\t\t\t<td width=\"9%%\" bgcolor = \"#808080\"><font color = "
      u"\"#FFFFFF\" size =\"2\"><strong>Name</strong></font></td> \t\t\t\t\t<td width=\"14%%\" bgcolor = "
      u"\"#808080\"><font color = \"#FFFFFF\" size =\"2\"><strong>Status</strong></font></td> \t\t\t\t\t<td "
      u"width=\"6%%\" bgcolor = \"#808080\"><font color = \"#FFFFFF\" size =\"2\"><strong>Duration "
      u"(days)</strong></font></td> \t\t\t\t\t<td width=\"18%%\" bgcolor = \"#808080\"><font color = \"#FFFFFF\" "
      u"size =\"2\"><strong>Start Date</strong></font></td> \t\t\t\t\t<td width=\"18%%\" bgcolor = \"#808080\"><font "
      u"color = \"#FFFFFF\" size =\"2\"><strong>End Date</strong></font></td> \t\t\t\t\t<td width=\"6%%\" bgcolor = "
      u"\"#808080\"><font color = \"#FFFFFF\" size =\"2\"><strong>Predecessors</strong></font></td> \t\t\t\t\t<td "
      u"width=\"6%%\" bgcolor = \"#808080\"><font color = \"#FFFFFF\" size =\"2\"><strong>Task "
      u"Owner</strong></font></td> \t\t\t\t\t<td width=\"6%%\" bgcolor = \"#808080\"><font color = \"#FFFFFF\" size "
      u"=\"2\"><strong>Resources</strong></font></td> \t\t\t\t\t<td width=\"9%%\" bgcolor = \"#808080\"><font color = "
      u"\"#FFFFFF\" size =\"2\"><strong>Cost</strong></font></td> \t\t\t\t\t</tr>";

constexpr const char16_t* kResourceHeader
    = u"<tr> \t\t\t\t\t<td align = \"center\" width=\"20%%\" bgcolor = \"#808080\"><font color = \"#FFFFFF\" size "
      u"=\"2\"><strong>ID</strong></font></td> \t\t\t\t\t<td width=\"20%%\" bgcolor = \"#808080\"><font color = "
      u"\"#FFFFFF\" size =\"2\"><strong>Name</strong></font></td> \t\t\t\t\t<td width=\"20%%\" bgcolor = "
      u"\"#808080\"><font color = \"#FFFFFF\" size =\"2\"><strong>Type</strong></font></td> \t\t\t\t\t<td "
      u"width=\"20%%\" bgcolor = \"#808080\"><font color = \"#FFFFFF\" size =\"2\"><strong>Availability</strong></font>"
      u"</td> \t\t\t\t\t<td width=\"20%%\" bgcolor = \"#808080\"><font color = \"#FFFFFF\" size "
      u"=\"2\"><strong>Cost</strong></font></td> \t\t\t\t\t<td width=\"20%%\" bgcolor = \"#808080\"><font color = "
      u"\"#FFFFFF\" size =\"2\"><strong>Email address</strong></font></td> \t\t\t\t\t</tr>";

// Seven placeholders for six columns, because the id fills both the anchor's name and the first
// cell's text. Values are matched by position alone, so the list in WriteResourceListHtml must
// keep this order.
constexpr const char16_t* kResourceRow
    = u"<tr> \t\t\t\t\t<td align = \"center\" width=\"20%%\"><font size =\"2\"><a name = "
      u"\"%s\">%s&nbsp;</a></font></td> "
      u"\t\t\t\t\t<td width=\"20%%\"><font size =\"2\">%s&nbsp</font></td> \t\t\t\t\t<td width=\"20%%\"><font size "
      u"=\"2\">%s&nbsp</font></td> \t\t\t\t\t<td width=\"20%%\"><font size =\"2\">%s&nbsp</font></td> \t\t\t\t\t<td "
      u"width=\"20%%\"><font size =\"2\">%s&nbsp</font></td> \t\t\t\t\t<td width=\"20%%\"><font size "
      u"=\"2\">%s&nbsp</font></td> \t\t\t\t\t</tr>";

// An owner's assignment counts here like any other, although the resources column leaves owners
// out, so a task can pass without its resources cell naming the resource. A task with no
// assignments passes under kAllTasks only.
bool passesFilter(const CTaskRecord& task, const QString& filter)
{
    if (filter == QLatin1String(kAllTasks))
        return true;
    for (const TaskResourceAssignment& a : task.m_assignments)
        if (a.m_strResourceId.compare(filter, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Summary is tested first, so a summary task keeps its grey look even if the late rule would apply
// to it.
RowKind kindOf(const CTaskRecord& task, const QDateTime& now)
{
    if (task.m_bSummary)
        return RowKind::Summary;
    return isTaskLate(task.m_nStatus, task.m_tPlannedEnd, now) ? RowKind::Late : RowKind::Normal;
}

void writeTaskRow(CHtmlPage& page, const CTaskRecord& task, RowKind kind, bool resourcesAsLinks)
{
    const QString number = QString::number(task.m_nTaskNo);
    page.write(kIdCell.of(kind), { number, number });

    // The indent is markup of the program's own, so it goes outside the escaped name.
    const QString indent = QStringLiteral("&nbsp;").repeated(qMax(0, task.m_nLevel));
    QString nameCell = kCell9.of(kind).toString();
    // At level 2 the placeholder becomes two non-breaking spaces followed by the placeholder
    // itself. The pattern stands once in each of the three looks, so this works for every row
    // kind.
    nameCell.replace(QLatin1String("%s&nbsp;"), indent + QLatin1String("%s&nbsp;"));
    page.write(nameCell, { task.m_strName });

    page.write(kCell14.of(kind), { StatusName(task.m_nStatus) });
    page.write(kCell6.of(kind), { task.m_strPlannedDays });
    page.write(kCell18.of(kind), { htmlTableDate(task.m_tPlannedStart) });
    page.write(kCell18.of(kind), { htmlTableDate(task.m_tPlannedEnd) });

    page.write(kOpen6.of(kind));
    for (int pred : task.m_preds.taskNo) {
        // The first 0 ends the list: 3, 5, 0, 7 gives links to tasks 3 and 5 only.
        if (pred == 0)
            break;
        const QString p = QString::number(pred);
        page.write(u"<a href = \"#%d\">%d</a> ", { p, p });
    }
    page.write(kClose6.of(kind));

    page.write(kCell6.of(kind), { task.m_strOwner });

    if (resourcesAsLinks) {
        page.write(kOpen6.of(kind));
        // Assignments marked as owner are skipped in both branches; the task's owner has a cell of
        // its own just before this one.
        for (const TaskResourceAssignment& a : task.m_assignments)
            if (!a.m_bOwner)
                page.write(u"<a href = \"#%s\">%s</a> ", { a.m_strResourceId, a.m_strResourceId });
        page.write(kClose6.of(kind));
    } else {
        // Without links the ids need no markup of their own, so they go in as a single escaped
        // value: r1 and r2 show as "r1,r2".
        QStringList ids;
        for (const TaskResourceAssignment& a : task.m_assignments)
            if (!a.m_bOwner)
                ids.append(a.m_strResourceId);
        page.write(kCell6.of(kind), { ids.join(u',') });
    }

    page.write(kCell9.of(kind), { task.m_strCost });
    page.write(u"</tr>");
}

} // namespace

// The time of day is dropped. The day is padded to two digits and the year to four, so the year
// 987 shows as 0987.
QString htmlTableDate(const QDateTime& time)
{
    if (!time.isValid())
        return QString();
    const QDate d = time.date();
    return QStringLiteral("%1 %2, %3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(MonthName(d.month()))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

// All rows are judged against the same now, however long the writing takes. An empty list, or a
// filter that no task meets, gives a table with its header row only.
void WriteTaskListHtml(CHtmlPage& page, bool resourcesAsLinks, const QString& filter, const QDateTime& now,
    const CTaskList& tasks, const TaskRowsProgress& progress)
{
    page.write(u"<p><a name=\"Task List\"><strong>Task List</strong></a></p>");
    page.write(u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"1\" width=\"100%%\">");
    page.write(kTaskHeader);
    for (qsizetype i = 0; i < tasks.count(); ++i) {
        // Asked before each task, also those the filter then drops, with the number already gone
        // through: three tasks give 0, 1 and 2 of 3, never 3 of 3. The first test matters because
        // calling an empty std::function throws.
        if (progress && !progress(i, tasks.count())) {
            // The table is left unclosed here. Marking the page failed means that a page made for
            // a device sends nothing more to it and that its finish() returns false.
            page.abandon();
            return;
        }
        const CTaskRecord& task = tasks.at(i);
        if (passesFilter(task, filter))
            writeTaskRow(page, task, kindOf(task, now), resourcesAsLinks);
    }
    page.write(u"</table>");
}

void WriteResourceListHtml(CHtmlPage& page, const QList<CResourceRecord>& resources)
{
    page.write(u"<p><a name=\"Resource List\"><strong>Resource List</strong></a></p>");
    page.write(u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"1\" width=\"100%%\">");
    page.write(kResourceHeader);
    for (const CResourceRecord& r : resources)
        page.write(kResourceRow, { r.id, r.id, r.name, r.type, r.availability, r.cost, r.email });
    page.write(u"</table>");
}

} // namespace dravik
