#pragma once

#include "core/text/resource_text.h"
#include "resources/resource_book.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace dravik {

// What the resource sheet is opened with for one grid row.
struct ResourceSheetSetup {
    int row = -1;
    bool addMode = true;
    QString caption;
    ResourceRow texts; // the Information page's six texts
    ResourceRow oldTexts; // the row as it stood
    bool idEditable = true;
    QStringList otherIds;
    bool sharable = false;
    bool costRemainsSame = true;
    QList<RatePeriod> periods; // of the resource's cost table, when it has one
};

// What the confirmed sheet hands back.
struct ResourceSheetResult {
    ResourceRow texts;
    bool sharable = false;
    bool costRemainsSame = true;
    // The Cost page's periods; nullopt when the page was never shown, which leaves the table as it was.
    std::optional<QList<RatePeriod>> periods;
};

// The grid's work on its book: opening the sheet on a row, filing what the sheet hands back, and
// deleting the selected resources.
class ResourceEditing {
public:
    // nullopt for a row outside the grid. typed: the key that opened the sheet, which becomes the
    // whole id of a new resource; a typed key on a filled row is ignored.
    static std::optional<ResourceSheetSetup> openSheet(const ResourceBook& book, int row, std::optional<QChar> typed);

    // Writes the texts into the row (a new resource into the first empty row, with spare rows
    // kept below), files the flags and the cost periods under the id the sheet handed back, and
    // returns the row written. modified is set when any of the six texts changed.
    static int applySheet(
        ResourceBook& book, const ResourceSheetSetup& setup, const ResourceSheetResult& result, bool& modified);

    // The keys that never open the sheet.
    static bool isRefusedKey(QChar key);

    // Deletes the resources of the selected rows first..last (indexes into book.rows) unless
    // inUse says a task still uses them; each refused id gets its message. The remaining rows
    // close up from the top; the row count stays. True when a resource went.
    static bool deleteRows(
        ResourceBook& book, int first, int last, const std::function<bool(const QString& id)>& inUse);
    static QString inUseMessage(const QString& id);
};

} // namespace dravik
