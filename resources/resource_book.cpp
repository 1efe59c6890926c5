/*
 * Reads and writes the grid's rows by column and finds rows, records and cost tables by id. A row
 * counts as filled by its id alone, so one with other texts but no id may be reused or cut off. Id
 * look-ups return the first exact match, and -1 or null when there is none.
 */
#include "resources/resource_book.h"

namespace dravik {

QString ResourceRow::text(int column) const
{
    // A column outside the enum reads as empty text here and is ignored by setText().
    switch (column) {
    case kId:
        return id;
    case kName:
        return name;
    case kType:
        return type;
    case kAvailability:
        return availability;
    case kCost:
        return cost;
    case kEmail:
        return email;
    default:
        return QString();
    }
}

void ResourceRow::setText(int column, const QString& text)
{
    switch (column) {
    case kId:
        id = text;
        break;
    case kName:
        name = text;
        break;
    case kType:
        type = text;
        break;
    case kAvailability:
        availability = text;
        break;
    case kCost:
        cost = text;
        break;
    case kEmail:
        email = text;
        break;
    default:
        break;
    }
}

int ResourceBook::lastFilledRow() const
{
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        if (!rows[i].isEmpty())
            return i;
    return -1;
}

int ResourceBook::takeEmptyRow()
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].isEmpty())
            return i;
    rows.append(ResourceRow());
    return int(rows.size()) - 1;
}

void ResourceBook::keepSpareRows()
{
    // With row 4 as the last filled one this leaves 5 + 15 = 20 rows; with none filled,
    // lastFilledRow() is -1 and 15 remain. Gaps above the last filled row stay.
    rows.resize(lastFilledRow() + 1 + kSpareRows);
}

// The pointer leads into readRows, so it must not be kept across a change of that list.
const ResourceRow* ResourceBook::readRow(const QString& id) const
{
    for (const ResourceRow& row : readRows)
        if (row.id == id)
            return &row;
    return nullptr;
}

int ResourceBook::recordIndex(const QString& id) const
{
    for (int i = 0; i < records.size(); ++i)
        if (records[i].id == id)
            return i;
    return -1;
}

int ResourceBook::costTableIndex(const QString& id) const
{
    for (int i = 0; i < costTables.size(); ++i)
        if (costTables[i].resourceId == id)
            return i;
    return -1;
}

} // namespace dravik
