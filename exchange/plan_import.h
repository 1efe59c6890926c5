#pragma once

#include "exchange/import_mapping.h"
#include "platform/workbook/workbook_sheet.h"

#include <QDateTime>

namespace dravik {

// The import of the dialog's OK: the rows become new tasks of the session's project on the server,
// numbered after its highest task, and their links join the project's existing links.
class CPlanImport {
public:
    // What the dialog does next.
    enum class Next {
        StayOpen, // nothing was sent; the user can mend the pairs or the number
        Close, // the import ran, whatever its outcome
    };

    static constexpr int kMaxRecords = 999;

    static const QString kNoRecords; // "No records are specified for Import"
    static const QString kNoNamePair;
    static const QString kTasksUnreadable;
    static const QString kLinksUnreadable;

    // recordsToImport: the dialog's number, 0 to kMaxRecords.
    static Next run(const workbook::Sheet& sheet, const QList<ImportPair>& pairs, int recordsToImport,
        const QDateTime& now = QDateTime::currentDateTime());

    // The highest task number among the project's records on the server; false when they can't be read.
    static bool highestTaskNumber(int& highest);
};

} // namespace dravik
