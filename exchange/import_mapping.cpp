/*
 * Keeps the sheet's headings and their pairs with task fields. AutoMap and map work on the
 * headings set beforehand, and both ask IsMapped before they add a pair, which keeps a heading or
 * field from being paired twice. Pairs are compared through the same text the pair list shows.
 */
#include "exchange/import_mapping.h"

#include "exchange/import_cells.h"

namespace dravik {

namespace {

const QString kSeparator = QStringLiteral(" <-> ");

struct DefaultColumn {
    const char* column;
    int field;
};

// The column names of a common plan export, in the order they are tried.
constexpr DefaultColumn kDefaultColumns[] = {
    { "Task_Name", importfield::kTaskName },
    { "Percent_Complete", importfield::kTaskStatus },
    { "Duration", importfield::kPlannedDuration },
    { "Start_Date", importfield::kPlannedStart },
    { "Finish_Date", importfield::kPlannedEnd },
    { "Resource Names", importfield::kTaskOwner },
    { "Priority", importfield::kPriority },
    { "Actual_Start", importfield::kActualStart },
    { "Actual_Finish", importfield::kActualEnd },
    { "Cost", importfield::kCost },
    { "Milestone", importfield::kMilestone },
    { "Predecessors", importfield::kPredecessors },
    { "Outline_Level", importfield::kIndentLevel },
};

} // namespace

QString ImportPair::text() const
{
    return heading + kSeparator + CImportMapping::fieldNames().value(field);
}

const QStringList& CImportMapping::fieldNames()
{
    // The position is the field's number, so the order must follow importfield: kTaskStatus is 1
    // and names "Task Status". A new field needs its name at the same place.
    static const QStringList names{ "Task Name", "Task Status", "Planned Duration", "Planned Start Date",
        "Planned End Date", "Task Owner", "Priority", "Actual Start Date", "Actual End Date", "Actual Duration",
        "Review Status", "Reviewer", "Cost", "Milestone", "Predecessors", "Indent level" };
    return names;
}

QList<SheetHeading> CImportMapping::headings(const workbook::Sheet& sheet)
{
    QList<SheetHeading> headings;
    // Blank columns are left out, so an index in the list is not a column: headings in A and C get
    // indexes 0 and 1 but columns 1 and 3.
    for (int column = 1; column <= kMaxColumns; ++column) {
        const QString text = ImportCells::text(sheet.cell(1, column));
        if (!text.isEmpty())
            headings.append({ column, text });
    }
    return headings;
}

void CImportMapping::AutoMap()
{
    for (const SheetHeading& heading : m_headings) {
        for (const DefaultColumn& d : kDefaultColumns) {
            if (heading.text.compare(QLatin1String(d.column), Qt::CaseInsensitive) != 0)
                continue;
            if (!IsMapped(heading.text, fieldNames().at(d.field)))
                m_pairs.append({ heading.column, d.field, heading.text });
            // The first matching name ends the search even when nothing was added. Of two columns
            // headed "Cost", the left one is paired and the other stays free.
            break;
        }
    }
}

bool CImportMapping::IsMapped(const QString& heading, const QString& fieldName) const
{
    for (const ImportPair& pair : m_pairs) {
        const QString text = pair.text();
        const qsizetype at = text.indexOf(kSeparator);
        if (at <= 0)
            continue;
        // Either side is enough: once "Duration" feeds Planned Duration, neither another
        // "duration" column nor another heading for that field is accepted.
        if (text.left(at).compare(heading, Qt::CaseInsensitive) == 0
            || text.mid(at + kSeparator.size()).compare(fieldName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool CImportMapping::map(int headingIndex, int field)
{
    // Checked before the at() calls below, which require an index in range; kCount itself is no
    // field.
    if (headingIndex < 0 || headingIndex >= m_headings.size() || field < 0 || field >= importfield::kCount)
        return false;
    const SheetHeading& heading = m_headings.at(headingIndex);
    if (IsMapped(heading.text, fieldNames().at(field)))
        return false;
    // The pair holds its own column and heading text, so a later setHeadings leaves it unchanged.
    m_pairs.append({ heading.column, field, heading.text });
    return true;
}

void CImportMapping::unmap(int pairIndex)
{
    // An index outside the list, such as -1, is ignored. Removing a pair moves the later ones down
    // by one.
    if (pairIndex >= 0 && pairIndex < m_pairs.size())
        m_pairs.removeAt(pairIndex);
}

bool CImportMapping::hasField(int field) const
{
    for (const ImportPair& pair : m_pairs)
        if (pair.field == field)
            return true;
    return false;
}

} // namespace dravik
