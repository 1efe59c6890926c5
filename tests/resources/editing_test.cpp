// The grid's work on its rows: the sheet opened on a row, its result filed, and deletion.
#include "core/prompt.h"
#include "resources/resource_editing.h"
#include "resources/resource_loading.h"
#include "tests/support/scripted_prompt.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// The name is the id in capitals and the rest is constant, so two calls with the same id give
// equal rows that can be compared whole.
ResourceRow row(const QString& id, const QString& type = "Machine")
{
    return ResourceRow{ id, id.toUpper(), type, "1 u/d", "1 /u", "" };
}

ResourceBook bookOf(const QList<ResourceRow>& rows, const QStringList& saved = {})
{
    ResourceBook book;
    book.rows = rows;
    book.savedIds = saved;
    // Runs over the rows passed in, not over the padded book, so spare rows get no record. Both
    // flags start as false and no cost tables are made.
    for (const ResourceRow& r : rows)
        book.records.append(CResourceRecord{ r.id, r.name, r.type, r.availability, r.cost, r.email, false, false });
    book.keepSpareRows();
    return book;
}

const RatePeriod kPeriod{ QDate(2026, 1, 1).startOfDay(), QDate(2026, 1, 31).startOfDay(), 4.0 };

TEST(ResourceEditing, TheSheetOpensInAddOrEditMode)
{
    const ResourceBook book = bookOf({ row("a"), row("b") }, { "a" });
    // Row 5 is one of the spare rows below a and b. The key that opened the sheet becomes the
    // start of the id, and the ids already in the grid come along as otherIds.
    const auto typed = ResourceEditing::openSheet(book, 5, QChar(u'x'));
    ASSERT_TRUE(typed);
    EXPECT_TRUE(typed->addMode);
    EXPECT_EQ(typed->caption, QStringLiteral("Add New Resource"));
    EXPECT_EQ(typed->texts, (ResourceRow{ "x" }));
    EXPECT_EQ(typed->otherIds, (QStringList{ "a", "b" }));

    // On a filled row the typed key is ignored and the stored texts are shown. The id is locked
    // because a is among the saved ids; b in row 1 is not, so its id may still change.
    const auto stored = ResourceEditing::openSheet(book, 0, QChar(u'x'));
    EXPECT_EQ(stored->caption, QStringLiteral("Resource - a"));
    EXPECT_EQ(stored->texts, row("a"));
    EXPECT_FALSE(stored->idEditable);
    EXPECT_TRUE(ResourceEditing::openSheet(book, 1, std::nullopt)->idEditable);
    // A row beyond the grid yields no sheet, so callers have to test the result before using it.
    EXPECT_FALSE(ResourceEditing::openSheet(book, 99, std::nullopt));

    EXPECT_TRUE(ResourceEditing::isRefusedKey(u'#'));
    EXPECT_FALSE(ResourceEditing::isRefusedKey(u'a'));
    EXPECT_FALSE(ResourceEditing::isRefusedKey(u'.'));
}

TEST(ResourceEditing, ANewResourceTakesTheFirstEmptyRowWithSpareRowsBelow)
{
    ResourceBook book = bookOf({ row("a"), row("b"), row("c") });
    const auto setup = ResourceEditing::openSheet(book, 10, std::nullopt);
    ResourceSheetResult result{ row("d", "Team Member"), true, false, QList<RatePeriod>{ kPeriod } };
    bool modified = false;
    // The sheet was opened on row 10, but the result goes to row 3, directly below a, b and c,
    // which keeps the filled rows together.
    EXPECT_EQ(ResourceEditing::applySheet(book, *setup, result, modified), 3);
    EXPECT_TRUE(modified);
    // Four filled rows and fifteen spare ones; before the addition there were 18 rows.
    EXPECT_EQ(book.rows.size(), 19);
    // The new record goes to the front of the records, so their order differs from that of the
    // rows.
    ASSERT_EQ(book.recordIndex("d"), 0);
    EXPECT_TRUE(book.records[0].sharable);
    EXPECT_TRUE(book.records[0].costVaries);
    EXPECT_EQ(book.costTables, (QList<ResourceCostTable>{ { "d", { kPeriod } } }));
}

TEST(ResourceEditing, UnchangedTextsLeaveTheModifiedFlagWhateverTheCosts)
{
    ResourceBook book = bookOf({ row("a") }, { "a" });
    const auto setup = ResourceEditing::openSheet(book, 0, std::nullopt);
    bool modified = false;
    // The texts equal those the sheet was opened with, so the flag stays false although the
    // periods are stored and the record now says that the cost varies.
    ResourceEditing::applySheet(
        book, *setup, ResourceSheetResult{ row("a"), false, false, QList{ kPeriod } }, modified);
    EXPECT_FALSE(modified);
    EXPECT_TRUE(book.records[0].costVaries);

    // Cost remains the same: the table keeps no periods and the cost no longer varies.
    const auto again = ResourceEditing::openSheet(book, 0, std::nullopt);
    EXPECT_EQ(again->periods, QList{ kPeriod });
    EXPECT_FALSE(again->costRemainsSame);
    // The periods are handed in again, but the flag for an unchanging cost outweighs them. The
    // table itself stays in the book, emptied.
    ResourceEditing::applySheet(book, *again, ResourceSheetResult{ row("a"), false, true, QList{ kPeriod } }, modified);
    EXPECT_FALSE(book.records[0].costVaries);
    EXPECT_TRUE(book.costTables[0].periods.isEmpty());

    // Varying costs without a cost page ever shown and no table: one rate.
    ResourceBook plain = bookOf({ row("p") });
    ResourceEditing::applySheet(plain, *ResourceEditing::openSheet(plain, 0, std::nullopt),
        ResourceSheetResult{ row("p"), false, false, std::nullopt }, modified);
    EXPECT_FALSE(plain.records[0].costVaries);
}

TEST(ResourceEditing, ANewResourcesCostTableFollowsItsNewId)
{
    ResourceBook book = bookOf({ row("a") });
    book.costTables = { { "a", { kPeriod } } };
    book.records[0].costVaries = true;
    const auto setup = ResourceEditing::openSheet(book, 0, std::nullopt);
    bool modified = false;
    // No periods come back from the sheet, so the existing table is kept and renamed from a to z
    // instead of a second one being added. Its periods are why the cost still counts as varying.
    ResourceEditing::applySheet(book, *setup, ResourceSheetResult{ row("z"), false, false, std::nullopt }, modified);
    EXPECT_TRUE(modified);
    EXPECT_EQ(book.costTableIndex("z"), 0);
    EXPECT_EQ(book.costTables.size(), 1);
    EXPECT_EQ(book.recordIndex("a"), -1);
    EXPECT_TRUE(book.records[book.recordIndex("z")].costVaries);
}

TEST(ResourceEditing, DeletingClosesUpTheRowsAndRefusesResourcesInUse)
{
    testsupport::ScriptedPrompt prompt;
    PromptScope scope(prompt);
    ResourceBook book = bookOf({ row("r1"), row("r2"), row("r3"), row("r4"), row("r5") });
    book.costTables = { { "r2", { kPeriod } } };
    const int rowCount = int(book.rows.size());

    // Both row numbers are included, so r2, r3 and r4 are selected. r3 is in use: it stays and is
    // named in a message, while the other two go. The result is true because something was
    // deleted.
    EXPECT_TRUE(ResourceEditing::deleteRows(book, 1, 3, [](const QString& id) { return id == "r3"; }));
    EXPECT_EQ(prompt.texts(), QStringList{ ResourceEditing::inUseMessage("r3") });
    // r3 and r5 move up into the gaps and empty rows follow, so the grid keeps its length.
    EXPECT_EQ(book.rows.mid(0, 5), (QList<ResourceRow>{ row("r1"), row("r3"), row("r5"), {}, {} }));
    EXPECT_EQ(book.rows.size(), rowCount);
    EXPECT_EQ(book.recordIndex("r2"), -1);
    EXPECT_EQ(book.recordIndex("r4"), -1);
    EXPECT_TRUE(book.costTables.isEmpty());

    // A selection that starts on an empty row deletes nothing.
    EXPECT_FALSE(ResourceEditing::deleteRows(book, 3, 4, {}));
    EXPECT_EQ(book.rows.mid(0, 3), (QList<ResourceRow>{ row("r1"), row("r3"), row("r5") }));
}

} // namespace
} // namespace dravik
