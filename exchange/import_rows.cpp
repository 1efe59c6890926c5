#include "exchange/import_rows.h"

#include "core/model/status_tables.h"
#include "core/text/wire_time.h"
#include "exchange/import_cells.h"

#include <algorithm>

namespace dravik {

namespace {

// Task records lie strictly between the project's reserved records and this number.
constexpr int kFirstTaskReport = 100001;
constexpr int kLastTaskReport = 999999;

QString leadingBlanksRemoved(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i);
}

QStringList taskStatusNames()
{
    QStringList names;
    for (int i = 0; i < StatusTables::kTaskStatusCount; ++i)
        names.append(statusTables().statusName(i));
    return names;
}

QStringList priorityNames()
{
    QStringList names;
    for (int i = 0; i < StatusTables::kPriorityCount; ++i)
        names.append(statusTables().priorityName(i));
    return names;
}

QStringList reviewStatusNames()
{
    QStringList names;
    for (int i = 0; i < StatusTables::kReviewStatusCount; ++i)
        names.append(statusTables().reviewStatusName(i));
    return names;
}

// The reading of one sheet's rows: the names the index fields are looked up in, now, and where a
// failure is told.
struct RowReader {
    const workbook::Sheet& sheet;
    QDateTime now;
    std::int32_t nowSeconds;
    QStringList statuses, priorities, reviews;
    QString* error;

    void fail(const QString& text) const
    {
        if (error)
            *error = text;
    }

    // A cell the reader could not make out reads as nothing: taken as it is it would end the rows
    // silently or import a wrong value.
    bool allReadable(int sheetRow, const QList<ImportPair>& pairs) const
    {
        for (const ImportPair& pair : pairs) {
            if (sheet.cell(sheetRow, pair.column).kind == workbook::Cell::Kind::Unreadable) {
                fail(QStringLiteral("Row %1 of the sheet could not be read: the cell %2 holds a value the "
                                    "program can't make out. Nothing was imported.")
                         .arg(sheetRow)
                         .arg(workbook::Sheet::cellName(sheetRow, pair.column)));
                return false;
            }
        }
        return true;
    }

    // The name decides first whether the row is data at all: notes below the plan in a date column
    // must not stop an import whose rows have already ended.
    bool endsRows(int sheetRow, const QList<ImportPair>& pairs) const
    {
        return std::any_of(pairs.begin(), pairs.end(), [&](const ImportPair& pair) {
            return pair.field == importfield::kTaskName
                && leadingBlanksRemoved(ImportCells::text(sheet.cell(sheetRow, pair.column))).isEmpty();
        });
    }

    // A planned date is a calendar date: a cell without one plans the task today, at midnight. An actual
    // date without one is the time of the import.
    enum class DateKind {
        Planned,
        Actual
    };
    bool readDate(int sheetRow, int column, std::int32_t& field, DateKind kind) const
    {
        const workbook::Cell& cell = sheet.cell(sheetRow, column);
        const std::optional<QDateTime> when = ImportCells::date(cell, now);
        if (!when) {
            fail(QStringLiteral("The cell %1 should hold a date (yyyy-mm-dd or m/d/yyyy) but reads \"%2\". Nothing "
                                "was imported.")
                     .arg(workbook::Sheet::cellName(sheetRow, column), ImportCells::text(cell)));
            return false;
        }
        // A day the server would carry as another day, or as no date at all, is refused by name: what
        // the sheet says is either stored or the import does not happen.
        // A planned day goes at the plan's midnight, as every other date of the plan.
        const std::optional<std::int32_t> seconds
            = kind == DateKind::Planned && *when != now ? WireTime::secondsOf(when->date()) : WireTime::seconds(*when);
        if (!seconds || (*seconds <= 0 && *when != now)) {
            fail(QStringLiteral("Row %1 of the sheet: the cell %2 holds %3, a date the server cannot store (it stores "
                                "dates from %4 to %5). Nothing was imported.")
                     .arg(sheetRow)
                     .arg(workbook::Sheet::cellName(sheetRow, column), WireTime::dateText(*when),
                         WireTime::dayText(WireTime::firstDate()), WireTime::dayText(WireTime::lastDate())));
            return false;
        }
        if (*when != now)
            field = *seconds;
        else if (kind == DateKind::Planned)
            field = WireTime::secondsOf(now.date()).value_or(0);
        else
            field = nowSeconds;
        return true;
    }

    // One paired cell into the record of the task numbered taskNumber; false when a date cell holds
    // no date.
    bool readField(
        int sheetRow, const ImportPair& pair, int taskNumber, TaskListRecord& r, QString& predecessors) const;
};

bool RowReader::readField(
    int sheetRow, const ImportPair& pair, int taskNumber, TaskListRecord& r, QString& predecessors) const
{
    using namespace importfield;
    const QString text = ImportCells::text(sheet.cell(sheetRow, pair.column));
    switch (pair.field) {
    case kTaskName:
        r.name = leadingBlanksRemoved(text).left(CImportRows::kMaxNameLength);
        r.taskNumber = QString::number(taskNumber);
        return true;
    case kTaskStatus:
        r.status = CImportRows::indexCode(text, statuses, '1');
        return true;
    case kPlannedDuration:
        r.plannedDuration = CImportRows::duration(text);
        return true;
    case kPlannedStart:
        return readDate(sheetRow, pair.column, r.plannedStart, DateKind::Planned);
    case kPlannedEnd:
        return readDate(sheetRow, pair.column, r.plannedEnd, DateKind::Planned);
    case kTaskOwner:
        r.owner = CImportRows::userId(text);
        return true;
    case kPriority:
        r.priority = CImportRows::indexCode(text, priorities, '3');
        return true;
    case kActualStart:
        return readDate(sheetRow, pair.column, r.actualStart, DateKind::Actual);
    case kActualEnd:
        return readDate(sheetRow, pair.column, r.actualEnd, DateKind::Actual);
    case kActualDuration:
        r.actualDuration = CImportRows::duration(text);
        return true;
    case kReviewStatus:
        r.reviewStatus = CImportRows::indexCode(text, reviews, '1');
        return true;
    case kReviewer:
        r.reviewer = CImportRows::userId(text);
        return true;
    case kCost:
        if (!text.isEmpty())
            r.cost = text.left(CImportRows::kMaxCostLength);
        return true;
    case kMilestone:
        if (text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            r.milestone = '1';
        return true;
    case kPredecessors:
        predecessors = text.isEmpty() ? QStringLiteral("-1") : text;
        return true;
    case kIndentLevel:
        r.outlineLevel = CImportRows::level(text);
        return true;
    default:
        return true;
    }
}

} // namespace

TaskListRecord CImportRows::defaultRecord(const QDateTime& now)
{
    TaskListRecord r;
    r.reportNo = 1;
    r.creationTime = WireTime::seconds(now).value_or(0);
    r.milestone = '2';
    r.priority = '3';
    r.status = '1';
    r.outlineLevel = '1';
    r.reviewStatus = '1';
    r.name = QStringLiteral("Task");
    r.functionalArea = QStringLiteral("None");
    return r;
}

QString CImportRows::duration(const QString& text)
{
    const QString t = leadingBlanksRemoved(text);
    qsizetype digits = 0;
    while (digits < t.size() && digits < kMaxDurationDigits && t[digits].isDigit() && t[digits].unicode() < 128)
        ++digits;
    return digits == 0 ? QStringLiteral("0") : QStringLiteral("D") + t.left(digits);
}

QString CImportRows::userId(const QString& text)
{
    const QString t = leadingBlanksRemoved(text);
    qsizetype n = 0;
    while (n < t.size() && n < kMaxUserIdLength && t[n].isLetterOrNumber())
        ++n;
    return t.left(n);
}

char CImportRows::indexCode(const QString& text, const QStringList& names, char fallback)
{
    if (text.isEmpty())
        return fallback;
    for (int i = 0; i < names.size(); ++i)
        if (!names.at(i).isEmpty() && text.compare(names.at(i), Qt::CaseInsensitive) == 0)
            return char('1' + i);
    return fallback;
}

char CImportRows::level(const QString& text)
{
    const QString t = leadingBlanksRemoved(text);
    qsizetype end = (t.startsWith(u'+') || t.startsWith(u'-')) ? 1 : 0;
    while (end < t.size() && end < 12 && t[end].isDigit() && t[end].unicode() < 128)
        ++end;
    bool ok = false;
    const long long n = t.left(end).toLongLong(&ok);
    return ok && n >= 1 && n <= 19 ? char('0' + n) : '1';
}

std::optional<ImportedRows> CImportRows::read(const workbook::Sheet& sheet, const QList<ImportPair>& pairs, int limit,
    const QDateTime& now, int firstTaskNumber, QString* error)
{
    const RowReader reader{ sheet, now, WireTime::seconds(now).value_or(0), taskStatusNames(), priorityNames(),
        reviewStatusNames(), error };
    ImportedRows rows;
    // The rows the sheet holds, at most: a large sheet's records are then never moved as they grow.
    const qsizetype expected = std::min(std::max(sheet.rowCount() - 1, 0), std::max(limit, 0));
    rows.records.reserve(expected);
    rows.predecessorTexts.reserve(expected);
    for (int k = 0; k < limit; ++k) {
        const int sheetRow = k + 2;
        if (!reader.allReadable(sheetRow, pairs))
            return std::nullopt;
        if (reader.endsRows(sheetRow, pairs))
            break;
        TaskListRecord r = defaultRecord(now);
        QString predecessors;
        for (const ImportPair& pair : pairs)
            if (!reader.readField(sheetRow, pair, firstTaskNumber + k, r, predecessors))
                return std::nullopt;
        rows.records.append(std::move(r));
        rows.predecessorTexts.append(predecessors.isEmpty() ? QStringLiteral("-1") : predecessors);
    }
    return rows;
}

QList<PredecessorRecord> CImportRows::links(const QList<TaskListRecord>& records, const QStringList& predecessorTexts)
{
    QList<PredecessorRecord> links;
    for (qsizetype i = 0; i < records.size() && i < predecessorTexts.size(); ++i) {
        const QString& text = predecessorTexts.at(i);
        if (text.isEmpty() || text.compare(QLatin1String("-1"), Qt::CaseInsensitive) == 0)
            continue;
        PredecessorRecord link;
        link.reportNo = records.at(i).reportNo;
        link.tail = std::string("0\0\0\0", 4);
        std::size_t found = 0;
        for (const QString& piece : text.split(u',')) {
            if (found == PredecessorRecord::kSlots)
                break;
            // Rows are named by their number in the sheet's data, compared as text: only the plain
            // decimal form of a row's number names it (" 3", "03" and "+3" name none). Read as a number
            // and written back, so a large sheet is not searched once for every piece.
            bool isNumber = false;
            const qsizetype row = piece.toLongLong(&isNumber) - 1;
            if (isNumber && row >= 0 && row < records.size() && QString::number(row + 1) == piece)
                link.predecessors[found++] = records.at(row).reportNo;
        }
        if (found > 0 && link.reportNo > kFirstTaskReport && link.reportNo < kLastTaskReport)
            links.append(link);
    }
    return links;
}

} // namespace dravik
