#include "exchange/plan_import.h"

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/text/tagged_text.h"
#include "exchange/import_rows.h"

namespace dravik {

namespace {

// Records up to this number are the project's reserved records, never tasks.
constexpr int kLastReservedRecord = 100010;

// The question naming, by the sheet's row, the characters of the new tasks that the server can't
// store, asked before anything is sent. Every text taken from a cell is here; the other fields are
// digits, codes or the import's own texts.
CodePageCheck storableTextsCheck(const QList<TaskListRecord>& records)
{
    const QStringList& fields = CImportMapping::fieldNames();
    CodePageCheck check(QStringLiteral("import"));
    for (qsizetype k = 0; k < records.size(); ++k) {
        const TaskListRecord& r = records[k];
        const QString row = QStringLiteral("Row %1, ").arg(k + 2); // the data start at the sheet's row 2
        check.add(row + fields[importfield::kTaskName], r.name);
        check.add(row + fields[importfield::kTaskOwner], r.owner);
        check.add(row + fields[importfield::kReviewer], r.reviewer);
        check.add(row + fields[importfield::kCost], r.cost);
    }
    return check;
}

} // namespace

const QString CPlanImport::kNoRecords = QStringLiteral("No records are specified for Import");
const QString CPlanImport::kNoNamePair = QStringLiteral(
    "Please pair a column of the sheet with the field \"Task Name\": the rows are read until the first empty name.");
const QString CPlanImport::kTasksUnreadable = QStringLiteral(
    "The tasks of the project could not be read from the server, so the new tasks could not be numbered. "
    "Nothing was imported.");
const QString CPlanImport::kLinksUnreadable = QStringLiteral(
    "The tasks were imported, but their predecessor links were not saved: the project's existing links could not "
    "be read, and saving only the new ones would have removed them.");

bool CPlanImport::highestTaskNumber(int& highest)
{
    QList<TaskListRecord> records;
    int count = 0;
    if (!CServerCall().ListReports(records, count))
        return false;
    highest = 0;
    for (const TaskListRecord& r : records)
        if (r.reportNo > kLastReservedRecord)
            highest = qMax(highest, TaggedText::toInt(r.taskNumber));
    return true;
}

CPlanImport::Next CPlanImport::run(
    const workbook::Sheet& sheet, const QList<ImportPair>& pairs, int recordsToImport, const QDateTime& now)
{
    if (recordsToImport <= 0) {
        showMessage(kNoRecords, PromptIcon::Information);
        return Next::StayOpen;
    }
    const bool hasName = std::any_of(
        pairs.begin(), pairs.end(), [](const ImportPair& p) { return p.field == importfield::kTaskName; });
    if (!hasName) {
        showMessage(kNoNamePair, PromptIcon::Information);
        return Next::StayOpen;
    }

    QString error;
    // The rows are read first: a cell that stops the import must stop it before anything is asked of the server.
    std::optional<ImportedRows> rows
        = CImportRows::read(sheet, pairs, qMin(recordsToImport, kMaxRecords), now, 1, &error);
    if (!rows) {
        showMessage(error, PromptIcon::Information);
        return Next::StayOpen;
    }
    const CodePageCheck check = storableTextsCheck(rows->records);
    const std::optional<CodePageConsent> consent = check.ask();
    if (!consent)
        return Next::StayOpen;
    const CodePageConsentScope agreed(*consent);
    int highest = 0;
    if (!highestTaskNumber(highest)) {
        showMessage(kTasksUnreadable, PromptIcon::Information);
        return Next::Close;
    }
    // Numbered after the project's tasks: a load keeps one task per number, so numbers that clash
    // would hide the new tasks or the old ones.
    for (int k = 0; k < rows->records.size(); ++k)
        rows->records[k].taskNumber = QString::number(highest + k + 1);

    int result = 0;
    const QString blank = QStringLiteral(" ");
    if (!CServerCall().ImportXL(rows->records, blank, blank, blank, result))
        return Next::Close;

    const QList<PredecessorRecord> links = CImportRows::links(rows->records, rows->predecessorTexts);
    if (links.isEmpty())
        return Next::Close;
    // The server replaces all of the project's links with the list it is sent.
    QList<PredecessorRecord> existing;
    int count = 0;
    if (!CServerCall().GetPredecessorList(existing, count)) {
        showMessage(kLinksUnreadable, PromptIcon::Information);
        return Next::Close;
    }
    QList<PredecessorRecord> all;
    for (const PredecessorRecord& link : existing)
        if (link.reportNo != 0)
            all.append(link);
    all.append(links);
    CServerCall().SetPredecessorList(all, result);
    return Next::Close;
}

} // namespace dravik
