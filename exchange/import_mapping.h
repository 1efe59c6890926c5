#pragma once

#include "platform/workbook/workbook_sheet.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dravik {

// The task fields a sheet column can be paired with, in the order the field box offers them.
namespace importfield {
enum Field {
    kTaskName,
    kTaskStatus,
    kPlannedDuration,
    kPlannedStart,
    kPlannedEnd,
    kTaskOwner,
    kPriority,
    kActualStart,
    kActualEnd,
    kActualDuration,
    kReviewStatus,
    kReviewer,
    kCost,
    kMilestone,
    kPredecessors,
    kIndentLevel,
    kCount
};
} // namespace importfield

// A heading of the sheet's first row and its column (1 = A).
struct SheetHeading {
    int column = 0;
    QString text;

    bool operator==(const SheetHeading&) const = default;
};

// A sheet column paired with a task field.
struct ImportPair {
    int column = 0;
    int field = 0;
    QString heading;

    // What the pair list shows: the heading, " <-> " and the field name.
    QString text() const;

    bool operator==(const ImportPair&) const = default;
};

// Which sheet columns feed which task fields. A column and a field each take part in one pair at
// most. Headings that equal the column names of a common plan export pair themselves.
class CImportMapping {
public:
    // Only the first columns of a sheet are offered.
    static constexpr int kMaxColumns = 49;

    static const QStringList& fieldNames();
    // The non-empty headings of row 1 in columns 1 to kMaxColumns, left to right.
    static QList<SheetHeading> headings(const workbook::Sheet& sheet);

    void setHeadings(const QList<SheetHeading>& headings) { m_headings = headings; }
    const QList<SheetHeading>& headings() const { return m_headings; }
    const QList<ImportPair>& pairs() const { return m_pairs; }

    // Pairs every heading that equals (case-blind) a default column name with that name's field.
    void AutoMap();
    // Whether a pair already holds the heading or the field (case-blind).
    bool IsMapped(const QString& heading, const QString& fieldName) const;
    // Pairs the heading at headingIndex with the field; false (nothing added) when either is missing
    // or already paired.
    bool map(int headingIndex, int field);
    void unmap(int pairIndex);
    bool hasField(int field) const;

private:
    QList<SheetHeading> m_headings;
    QList<ImportPair> m_pairs;
};

} // namespace dravik
