#pragma once

#include "core/text/resource_text.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace dravik {

// One row of the resource grid: the six texts of its columns 1 to 6. A row without an id is empty.
struct ResourceRow {
    enum Column {
        kId = 0,
        kName,
        kType,
        kAvailability,
        kCost,
        kEmail,
        kColumnCount
    };

    QString id;
    QString name;
    QString type;
    QString availability;
    QString cost;
    QString email;

    bool isEmpty() const { return id.isEmpty(); }
    QString text(int column) const;
    void setText(int column, const QString& text);

    bool operator==(const ResourceRow&) const = default;
};

// What the resource window keeps: the grid's rows (empty ones included), the ids of the rows as last
// loaded or saved (which tells stored resources from new ones), the rows as the window read them
// (which tell what the user changed), the resource records that carry the sharable and cost-varies
// flags, and the dated costs. The grid, its sheet, the import and the save all work on one book.
struct ResourceBook {
    // Empty rows the grid keeps below the last filled one, so that a typed key can start a new one.
    static constexpr int kSpareRows = 15;

    QList<ResourceRow> rows;
    QStringList savedIds;
    QList<ResourceRow> readRows; // the filled rows as read
    QList<CResourceRecord> records;
    QList<ResourceCostTable> costTables;
    bool numbered = true;
    // Record 100002's two texts as the window read them, which a save merges with the server's;
    // readFailure: why the record could not be read (nothing may be saved then).
    QString readResourceText;
    QString readCostText;
    std::optional<QString> readFailure;

    // The index of the last filled row, or -1.
    int lastFilledRow() const;
    // The first empty row; one is appended when none is left.
    int takeEmptyRow();
    // kSpareRows empty rows below the last filled one (rows beyond them are dropped).
    void keepSpareRows();

    // Exact compares, as every id look-up of the window.
    int recordIndex(const QString& id) const;
    int costTableIndex(const QString& id) const;
    bool isSaved(const QString& id) const { return savedIds.contains(id); }
    // The row with this id as the window read it; null for a row the user added or re-keyed.
    const ResourceRow* readRow(const QString& id) const;
};

} // namespace dravik
