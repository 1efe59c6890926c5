#pragma once

#include "core/server/server_records.h"
#include "exchange/import_mapping.h"
#include "platform/workbook/workbook_sheet.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace dravik {

// The sheet's data rows (from row 2) read through the pairs into new task records.
struct ImportedRows {
    QList<TaskListRecord> records;
    // One text per read row while Predecessors is paired: the task numbers are the rows' own
    // numbers in the sheet's data (1 for row 2), not the numbers the tasks get.
    QStringList predecessorTexts;
};

class CImportRows {
public:
    static constexpr int kMaxNameLength = 90;
    static constexpr int kMaxUserIdLength = 14;
    static constexpr int kMaxCostLength = 15;
    static constexpr int kMaxDurationDigits = 18;

    // A new task's record before any cell is read: name "Task", area "None", not a milestone,
    // priority index 2, the first status and review status, the top level, created now.
    static TaskListRecord defaultRecord(const QDateTime& now);

    // Reads up to limit rows; a row whose Task Name cell is empty (or blank) ends the reading. The
    // tasks are numbered from firstTaskNumber on. Nullopt with error naming the cell when a date
    // field holds a long text that is no date, or a paired cell of a row is unreadable (error
    // names the row): then nothing may be sent.
    static std::optional<ImportedRows> read(const workbook::Sheet& sheet, const QList<ImportPair>& pairs, int limit,
        const QDateTime& now, int firstTaskNumber, QString* error);

    // The links of the imported tasks: each row's comma-separated pieces name other rows by their
    // number in the sheet's data (exact text: " 3" names none); up to six found rows, in the order
    // of the pieces, become predecessors of the row's task. records hold the server's report
    // numbers; a record outside the task range gets no link.
    static QList<PredecessorRecord> links(const QList<TaskListRecord>& records, const QStringList& predecessorTexts);

    // The field rules, one text at a time.
    static QString duration(const QString& text); // "D5" for "5 days", "0" when no digits lead
    static QString userId(const QString& text); // the leading letters and digits, at most 14
    static char indexCode(const QString& text, const QStringList& names, char fallback);
    static char level(const QString& text); // '1' + n - 1 for a leading 1 to 19, else '1'
};

} // namespace dravik
