#include "exchange/import_rows.h"

#include "core/status_tables.h"
#include "exchange/import_cells.h"

#include <algorithm>

namespace dravik {

namespace {

// Task records lie strictly between the project's reserved records and this number.
constexpr int kFirstTaskReport = 100001;
constexpr int kLastTaskReport = 999999;

QString LeadingBlanksRemoved(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i);
}

QStringList TaskStatusNames()
{
    QStringList names;
    for (int i = 0; i < StatusTables::kTaskStatusCount; ++i)
        names.append(statusTables().statusName(i));
    return names;
}

QStringList PriorityNames()
{
    QStringList names;
    for (int i = 0; i < StatusTables::kPriorityCount; ++i)
        names.append(statusTables().priorityName(i));
    return names;
}

QStringList ReviewStatusNames()
{
    QStringList names;
    for (int i = 0; i < StatusTables::kReviewStatusCount; ++i)
        names.append(statusTables().reviewStatusName(i));
    return names;
}

} // namespace

TaskListRecord CImportRows::DefaultRecord(const QDateTime& now)
{
    TaskListRecord r;
    r.reportNo = 1;
    r.creationTime = std::int32_t(now.toSecsSinceEpoch());
    r.milestone = '2';
    r.priority = '3';
    r.status = '1';
    r.outlineLevel = '1';
    r.reviewStatus = '1';
    r.name = QStringLiteral("Task");
    r.functionalArea = QStringLiteral("None");
    return r;
}

QString CImportRows::Duration(const QString& text)
{
    const QString t = LeadingBlanksRemoved(text);
    qsizetype digits = 0;
    while (digits < t.size() && digits < kMaxDurationDigits && t[digits].isDigit() && t[digits].unicode() < 128)
        ++digits;
    return digits == 0 ? QStringLiteral("0") : QStringLiteral("D") + t.left(digits);
}

QString CImportRows::UserId(const QString& text)
{
    const QString t = LeadingBlanksRemoved(text);
    qsizetype n = 0;
    while (n < t.size() && n < kMaxUserIdLength && t[n].isLetterOrNumber())
        ++n;
    return t.left(n);
}

char CImportRows::IndexCode(const QString& text, const QStringList& names, char fallback)
{
    if (text.isEmpty())
        return fallback;
    for (int i = 0; i < names.size(); ++i)
        if (!names.at(i).isEmpty() && text.compare(names.at(i), Qt::CaseInsensitive) == 0)
            return char('1' + i);
    return fallback;
}

char CImportRows::Level(const QString& text)
{
    const QString t = LeadingBlanksRemoved(text);
    qsizetype end = (t.startsWith(u'+') || t.startsWith(u'-')) ? 1 : 0;
    while (end < t.size() && end < 12 && t[end].isDigit() && t[end].unicode() < 128)
        ++end;
    bool ok = false;
    const long long n = t.left(end).toLongLong(&ok);
    return ok && n >= 1 && n <= 19 ? char('0' + n) : '1';
}

std::optional<ImportedRows> CImportRows::Read(const workbook::Sheet& sheet, const QList<ImportPair>& pairs, int limit,
    const QDateTime& now, int firstTaskNumber, QString* error)
{
    using namespace importfield;
    const QStringList statuses = TaskStatusNames();
    const QStringList priorities = PriorityNames();
    const QStringList reviews = ReviewStatusNames();
    const auto nowSeconds = std::int32_t(now.toSecsSinceEpoch());

    ImportedRows rows;
    for (int k = 0; k < limit; ++k) {
        const int sheetRow = k + 2;
        TaskListRecord r = DefaultRecord(now);
        QString predecessors;
        // A cell the reader could not make out reads as nothing: taken as it is it would end the
        // rows silently or import a wrong value.
        for (const ImportPair& pair : pairs) {
            if (sheet.cell(sheetRow, pair.column).kind == workbook::Cell::Kind::Unreadable) {
                if (error)
                    *error = QStringLiteral("Row %1 of the sheet could not be read: the cell %2 holds a value the "
                                            "program can't make out. Nothing was imported.")
                                 .arg(sheetRow)
                                 .arg(workbook::Sheet::cellName(sheetRow, pair.column));
                return std::nullopt;
            }
        }
        // The name decides first whether the row is data at all: notes below the plan in a date
        // column must not stop an import whose rows have already ended.
        const bool endOfRows = std::any_of(pairs.begin(), pairs.end(), [&](const ImportPair& pair) {
            return pair.field == kTaskName
                && LeadingBlanksRemoved(ImportCells::Text(sheet.cell(sheetRow, pair.column))).isEmpty();
        });
        if (endOfRows)
            break;
        for (const ImportPair& pair : pairs) {
            const workbook::Cell& cell = sheet.cell(sheetRow, pair.column);
            const QString text = ImportCells::Text(cell);
            const auto date = [&](std::int32_t& field) {
                const std::optional<QDateTime> when = ImportCells::Date(cell, now);
                if (!when) {
                    if (error)
                        *error = QStringLiteral("The cell %1 should hold a date (yyyy-mm-dd or m/d/yyyy) but reads "
                                                "\"%2\". Nothing was imported.")
                                     .arg(workbook::Sheet::cellName(sheetRow, pair.column), text);
                    return false;
                }
                field = *when == now ? nowSeconds : std::int32_t(when->toSecsSinceEpoch());
                return true;
            };
            switch (pair.field) {
            case kTaskName: {
                const QString name = LeadingBlanksRemoved(text);
                r.name = name.left(kMaxNameLength);
                r.taskNumber = QString::number(firstTaskNumber + k);
                break;
            }
            case kTaskStatus:
                r.status = IndexCode(text, statuses, '1');
                break;
            case kPlannedDuration:
                r.plannedDuration = Duration(text);
                break;
            case kPlannedStart:
                if (!date(r.plannedStart))
                    return std::nullopt;
                break;
            case kPlannedEnd:
                if (!date(r.plannedEnd))
                    return std::nullopt;
                break;
            case kTaskOwner:
                r.owner = UserId(text);
                break;
            case kPriority:
                r.priority = IndexCode(text, priorities, '3');
                break;
            case kActualStart:
                if (!date(r.actualStart))
                    return std::nullopt;
                break;
            case kActualEnd:
                if (!date(r.actualEnd))
                    return std::nullopt;
                break;
            case kActualDuration:
                r.actualDuration = Duration(text);
                break;
            case kReviewStatus:
                r.reviewStatus = IndexCode(text, reviews, '1');
                break;
            case kReviewer:
                r.reviewer = UserId(text);
                break;
            case kCost:
                if (!text.isEmpty())
                    r.cost = text.left(kMaxCostLength);
                break;
            case kMilestone:
                if (text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
                    r.milestone = '1';
                break;
            case kPredecessors:
                predecessors = text.isEmpty() ? QStringLiteral("-1") : text;
                break;
            case kIndentLevel:
                r.outlineLevel = Level(text);
                break;
            default:
                break;
            }
        }
        rows.records.append(r);
        rows.predecessorTexts.append(predecessors.isEmpty() ? QStringLiteral("-1") : predecessors);
    }
    return rows;
}

QList<PredecessorRecord> CImportRows::Links(const QList<TaskListRecord>& records, const QStringList& predecessorTexts)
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
            // Rows are named by their number in the sheet's data, compared as text.
            for (qsizetype row = 0; row < records.size(); ++row) {
                if (piece == QString::number(row + 1)) {
                    link.predecessors[found++] = records.at(row).reportNo;
                    break;
                }
            }
        }
        if (found > 0 && link.reportNo > kFirstTaskReport && link.reportNo < kLastTaskReport)
            links.append(link);
    }
    return links;
}

} // namespace dravik
