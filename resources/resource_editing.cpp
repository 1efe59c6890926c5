/*
 * Carries edits between the book and the resource sheet, and deletes rows. openSheet() copies a
 * row, its flags and its cost periods into a setup, and applySheet() writes the sheet's result
 * back using that same setup, so the rows must not move in between. Rows, records and cost tables
 * are separate lists joined only by id, so a changed or deleted id has to be followed through each
 * of them.
 */
#include "resources/resource_editing.h"

#include "core/prompt.h"

namespace dravik {

std::optional<ResourceSheetSetup> ResourceEditing::openSheet(
    const ResourceBook& book, int row, std::optional<QChar> typed)
{
    if (row < 0 || row >= book.rows.size())
        return std::nullopt;
    ResourceSheetSetup setup;
    setup.row = row;
    setup.oldTexts = book.rows[row];
    for (int i = 0; i < book.rows.size(); ++i) {
        if (i == row)
            continue;
        // Leading blanks go so that ids can be compared without them; rows with no id left are not
        // listed.
        QString id = book.rows[i].id;
        while (id.startsWith(u' '))
            id.remove(0, 1);
        if (!id.isEmpty())
            setup.otherIds.append(id);
    }
    const ResourceRow& current = book.rows[row];
    setup.addMode = current.isEmpty();
    if (setup.addMode) {
        setup.caption = QStringLiteral("Add New Resource");
        // A key typed on an empty row becomes the first character of the new id.
        if (typed)
            setup.texts.id = QString(*typed);
        return setup;
    }
    setup.caption = QStringLiteral("Resource - %1").arg(current.id);
    // A stored resource keeps its id; only one not yet saved may be re-keyed.
    setup.idEditable = !book.isSaved(current.id);
    setup.texts = current;
    if (const int r = book.recordIndex(current.id); r >= 0) {
        setup.sharable = book.records[r].sharable;
        setup.costRemainsSame = !book.records[r].costVaries;
        if (const int t = book.costTableIndex(current.id); t >= 0)
            setup.periods = book.costTables[t].periods;
    }
    return setup;
}

int ResourceEditing::applySheet(
    ResourceBook& book, const ResourceSheetSetup& setup, const ResourceSheetResult& result, bool& modified)
{
    int target = setup.row;
    if (setup.addMode) {
        // A new resource goes to the first empty row, not to the row the sheet was opened on: with
        // rows A, empty, B, empty and the sheet opened on the last, it lands at index 1.
        target = -1;
        for (int i = 0; i < book.rows.size(); ++i)
            if (book.rows[i].isEmpty()) {
                target = i;
                break;
            }
        if (target < 0)
            target = int(book.rows.size()) - 1; // no empty row left: the last one is overwritten
    }
    if (result.texts != setup.oldTexts)
        modified = true;
    book.rows[target] = result.texts;
    // Filling a row may have used up a spare one, so the empty rows below are made up again.
    if (setup.addMode)
        book.keepSpareRows();

    const QString id = result.texts.id;
    const QString oldId = setup.oldTexts.id;

    // The cost table follows the resource, also when a new resource's id was changed in the sheet.
    int table = book.costTableIndex(oldId.isEmpty() ? id : oldId);
    if (table < 0)
        table = book.costTableIndex(id);
    // Without periods in the result the stored ones stay and only the id is brought up to date. A
    // cost that remains the same empties an existing table instead of deleting it, which
    // ResourceText() takes as a cost that no longer varies.
    if (result.periods) {
        const QList<RatePeriod> periods = result.costRemainsSame ? QList<RatePeriod>() : *result.periods;
        if (table >= 0) {
            book.costTables[table].resourceId = id;
            book.costTables[table].periods = periods;
        } else if (!result.costRemainsSame) {
            book.costTables.prepend(ResourceCostTable{ id, periods });
            // The new table was put at the front, so the check below finds it at index 0.
            table = 0;
        }
    } else if (table >= 0) {
        book.costTables[table].resourceId = id;
    }
    // A cost that varies needs periods to vary by; without them it is one rate.
    const bool varies = !result.costRemainsSame && table >= 0 && !book.costTables[table].periods.isEmpty();

    int record = book.recordIndex(id);
    // Looking under the old id is limited to unsaved resources, the only ones whose id the sheet
    // lets the user change.
    if (record < 0 && !oldId.isEmpty() && !book.isSaved(oldId))
        record = book.recordIndex(oldId);
    if (record >= 0) {
        // Only the id and flags are updated, because the texts to save are taken from the row.
        CResourceRecord& r = book.records[record];
        r.id = id;
        r.sharable = result.sharable;
        r.costVaries = varies;
    } else {
        CResourceRecord r{ id, result.texts.name, result.texts.type, result.texts.availability, result.texts.cost,
            result.texts.email, result.sharable, varies };
        book.records.prepend(r);
    }
    return target;
}

bool ResourceEditing::isRefusedKey(QChar key)
{
    static const QString kRefused = QStringLiteral("!#$%^&*()-_=+\\|/?,<>;:'\"~@`");
    return kRefused.contains(key);
}

QString ResourceEditing::inUseMessage(const QString& id)
{
    return QStringLiteral("The resource '%1' is used in some tasks so it cannot be deleted").arg(id);
}

// Empties each row and writes the kept ones back from the top, so gaps close while the number of
// rows stays: deleting index 2 of A, empty, B, C gives A, C and two empty rows. The return value
// tells whether a resource was deleted. savedIds is left alone, which is how the save later finds
// the accounts of deleted people.
bool ResourceEditing::deleteRows(
    ResourceBook& book, int first, int last, const std::function<bool(const QString& id)>& inUse)
{
    if (first < 0 || first >= book.rows.size())
        return false;
    last = std::min(last, int(book.rows.size()) - 1);
    QList<ResourceRow> keep;
    bool deleted = false;
    // When the range starts on an empty row nothing is deleted, and the rows only close up.
    const bool firstFilled = !book.rows[first].isEmpty();
    for (int i = 0; i < book.rows.size(); ++i) {
        ResourceRow& row = book.rows[i];
        if (row.isEmpty())
            continue;
        if (!firstFilled || i < first || i > last) {
            keep.append(row);
            row = ResourceRow();
            continue;
        }
        // A resource in use is kept with a message, and the rest of the range is still deleted.
        // Without a callback no row counts as used.
        if (inUse && inUse(row.id)) {
            showMessage(inUseMessage(row.id), PromptIcon::Information);
            keep.append(row);
            row = ResourceRow();
            continue;
        }
        // The record and cost table go before the row is cleared, as its id is needed to find
        // them.
        if (const int r = book.recordIndex(row.id); r >= 0)
            book.records.removeAt(r);
        if (const int t = book.costTableIndex(row.id); t >= 0)
            book.costTables.removeAt(t);
        row = ResourceRow();
        deleted = true;
    }
    for (int i = 0; i < keep.size(); ++i)
        book.rows[i] = keep[i];
    return deleted;
}

} // namespace dravik
