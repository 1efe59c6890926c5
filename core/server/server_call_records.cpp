// Records, tasks and predecessor links.
#include "core/server/server_call.h"

#include "core/server/ombrix7_client.h"
#include "core/server/pallido_client.h"
#include "core/prompt.h"
#include "core/server/quorvex2_client.h"
#include "core/server/server_call_internal.h"

namespace dravik {

using namespace server_call_detail;

bool CServerCall::ListReports(QList<TaskListRecord>& records, int& count)
{
    return readList(&IOmbrix7::ListReports, records, count);
}

// Fetches one record by its number. record and result change only when the server answers
// kServerOk, so after a false return neither tells anything about this call.
bool CServerCall::RecordDetails(int reportNo, TaskListRecord& record, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        com::Variant out = byteArrayOut();
        const int answer = c.RecordDetails(sessionProject(), sessionUser(), sessionPassword(), reportNo, &out);
        checkLock(answer);
        if (answer != kServerOk)
            return false;
        result = answer;
        record = decodeRecord<TaskListRecord>(receivedBytes(out));
        return true;
    });
}

bool CServerCall::ListDeletedRecords(QList<TaskListRecord>& records, int& count)
{
    // Shared by both branches below, so the quiet and the ordinary read differ only in how the
    // client is set up and how its exceptions are treated.
    const auto read = [&](IPallido& c) {
        com::Variant list = byteArrayOut();
        const int result = c.ListDeletedRecords(sessionProject(), sessionUser(), sessionPassword(), &list);
        checkLock(result);
        return takeList(list, result, records, count);
    };
    if (!m_bQuiet)
        return withClient<IPallido>(read);
    // In quiet mode the client is set up by hand, because a failure to reach the module must end
    // in a plain false with nothing reported. The dispatch object has to be created before port
    // and host can be set on it. Both exception types are swallowed; another type would still
    // reach the caller.
    try {
        IPallido client;
        client.CreateDispatch();
        client.SetPort(session().serverPort);
        client.SetHost(session().serverHost);
        return read(client);
    } catch (const ComError&) {
        return false;
    } catch (const CodePageRefusal&) {
        return false;
    }
}

bool CServerCall::ReadReportDetails(int reportNo, QString& rep, QString& res, QString& ver, int& result)
{
    // The three texts are read into locals first, so the caller's strings change together on
    // success and not at all on failure.
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        QString repText;
        QString resText;
        QString verText;
        result = c.ReadReportDetails(
            sessionProject(), sessionUser(), sessionPassword(), reportNo, &repText, &resText, &verText);
        if (result != kServerOk) {
            // Without a project there is nothing the user could act on, not even a lock.
            if (!sessionProject().isEmpty())
                checkLock(result);
            return false;
        }
        rep = repText;
        res = resText;
        ver = verText;
        return true;
    });
}

// The server's code stays local: the caller learns just success or failure, and newReportNo may be
// used only after a true return. The report number in the record is not sent, since the server
// gives out the new one.
bool CServerCall::SubmitReport(const TaskListRecord& record, const QString& details, int& newReportNo)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        const int result = c.SubmitReport(sessionProject(), sessionUser(), sessionPassword(), record.name,
            byteAsShort(record.milestone), byteAsShort(record.flags), record.taskNumber,
            byteAsShort(record.outlineLevel), details, &newReportNo);
        checkLock(result);
        return result == kServerOk;
    });
}

// Sends the whole encoded record, not just the changed fields, and record.reportNo selects which
// one is overwritten. Start from a complete record, such as one from RecordDetails.
bool CServerCall::ModifyRecord(const TaskListRecord& record, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.ModifyRecord(
            sessionProject(), sessionUser(), sessionPassword(), record.reportNo, com::Variant(encodeRecord(record)));
        checkLock(result);
        return result == kServerOk;
    });
}

bool CServerCall::SetActivityPlan(
    int reportNo, int plannedStart, int plannedEnd, const QString& duration, short durationType, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.SetActivityPlan(sessionProject(), sessionUser(), sessionPassword(), reportNo, plannedStart,
            plannedEnd, duration, durationType);
        checkLock(result);
        return result == kServerOk;
    });
}

bool CServerCall::AssignSolver(const TaskListRecord& record, int priority, int& result)
{
    // Owners are assigned in bulk by the plan save, which words its own summary: this call never
    // shows a failure's text, and the object stays quiet afterwards.
    m_bQuiet = true;
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        // The priority is narrowed to 16 bits, so it must fit in a short: 70000 would arrive as
        // 4464.
        result = c.AssignSolver(sessionProject(), sessionUser(), sessionPassword(), record.reportNo, record.owner,
            static_cast<short>(priority), record.functionalArea);
        return result == kServerOk || failShownUnlessQuiet(result);
    });
}

// Turns the object quiet just as AssignSolver does, and does not turn it back. A later
// ListDeletedRecords on the same object therefore takes its silent branch for as long as the flag
// is set.
bool CServerCall::AssignVerifier(const QString& reviewer, int reportNo, int& result)
{
    m_bQuiet = true;
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.AssignVerifier(sessionProject(), sessionUser(), sessionPassword(), reportNo, reviewer);
        return result == kServerOk || failShownUnlessQuiet(result);
    });
}

// Shows a failure's text itself and gives the caller no code, so callers should not word the
// failure a second time.
bool CServerCall::ModifyCost(int reportNo, const QString& cost)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        const int result = c.ModifyCost(sessionProject(), sessionUser(), sessionPassword(), reportNo, cost);
        return result == kServerOk || failShown(result);
    });
}

bool CServerCall::ModifyReportStatus(
    int reportNo, const QString& detail, short status, const QString& release, int& result)
{
    result = ombrix::kDatabaseError; // stays when the dispatch object can't be created
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.ModifyReportStatus(
            sessionProject(), sessionUser(), sessionPassword(), reportNo, status, detail, release);
        return result == kServerOk || failShown(result);
    });
}

bool CServerCall::ModifyVerifyStatus(int reportNo, const QString& detail, short reviewStatus, int& result)
{
    // As in ModifyReportStatus, this stands when the callback never gets an answer, so the caller
    // doesn't mistake a leftover value for the server's reply.
    result = ombrix::kDatabaseError;
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        // The module takes the review status before the detail text, the reverse of this method's
        // own parameter order.
        result
            = c.ModifyVerifyStatus(sessionProject(), sessionUser(), sessionPassword(), reportNo, reviewStatus, detail);
        return result == kServerOk || failShown(result);
    });
}

bool CServerCall::SetReminder(int reportNo, int reminderTime, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.SetReminder(sessionProject(), sessionUser(), sessionPassword(), reportNo, reminderTime);
        return result == kServerOk || failShown(result);
    });
}

bool CServerCall::DeleteReport(int reportNo, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.DeleteReport(sessionProject(), sessionUser(), sessionPassword(), reportNo);
        checkLock(result);
        return result == kServerOk;
    });
}

bool CServerCall::UndeleteReport(int reportNo, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.UndelReport(sessionProject(), sessionUser(), sessionPassword(), reportNo);
        checkLock(result);
        return result == kServerOk;
    });
}

bool CServerCall::ImportXL(QList<TaskListRecord>& records, const QString& repTemplate, const QString& resTemplate,
    const QString& verTemplate, int& result)
{
    return importRecords(sessionProject(), records, repTemplate, resTemplate, verTemplate, result);
}

// Only the target project differs from ImportXL; user and password are still the session's.
bool CServerCall::ImportXLToProject(const QString& project, QList<TaskListRecord>& records, const QString& repTemplate,
    const QString& resTemplate, const QString& verTemplate, int& result)
{
    return importRecords(project, records, repTemplate, resTemplate, verTemplate, result);
}

// Sends all records in one call and takes back the numbers the server gave them. records is both
// input and output: on success its entries are replaced by the server's copies, and on failure
// only report numbers are filled in. Either way an entry keeps its position, so a caller can match
// entries by index.
bool CServerCall::importRecords(const QString& project, QList<TaskListRecord>& records, const QString& repTemplate,
    const QString& resTemplate, const QString& verTemplate, int& result)
{
    const auto count = static_cast<int>(records.size());
    // An empty list is refused before any client is created. result is not written in this case,
    // so the caller must go by the return value.
    if (count <= 0) {
        showMessage(QStringLiteral("No. of new tasks is not a positive no."), PromptIcon::None);
        return false;
    }
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        // The same variant carries the records out and the server's copies back, so it has to be
        // read after the call and not before.
        com::Variant list(encodeRecords(records));
        result = c.ImportXL(
            project, sessionUser(), sessionPassword(), count, repTemplate, resTemplate, verTemplate, &list);
        // The server's copies, in the same order, each with its new report number. An import that
        // stopped part-way still hands back the numbers given so far: those records exist, and the
        // caller must not create them again.
        const QList<TaskListRecord> returned = decodeRecords<TaskListRecord>(receivedBytes(list), count);
        if (result != kServerOk) {
            // Bounded by both lists, since the returned array may be shorter. If 5 records were
            // sent and 3 come back, the first 3 take their returned numbers and the last 2 keep
            // theirs. The other fields remain as the caller set them.
            for (qsizetype i = 0; i < returned.size() && i < records.size(); ++i)
                records[i].reportNo = returned.at(i).reportNo;
            return failShown(result);
        }
        // A short array leaves the missing records empty rather than reading past it.
        QList<TaskListRecord> complete = returned;
        // With 10 records sent and 8 returned, two default records are appended, so the caller
        // still finds as many entries as it passed in.
        complete.resize(count);
        records = std::move(complete);
        return true;
    });
}

bool CServerCall::GetPredecessorList(QList<PredecessorRecord>& records, int& count)
{
    return readList(&IOmbrix7::GetPredecessorList, records, count);
}

// Shows a failure's text itself, and leaves record untouched in that case.
bool CServerCall::GetPredecessor(int reportNo, PredecessorRecord& record, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        com::Variant out = byteArrayOut();
        result = c.GetPredecessor(sessionProject(), sessionUser(), sessionPassword(), reportNo, &out);
        if (result != kServerOk)
            return failShown(result);
        record = decodeRecord<PredecessorRecord>(receivedBytes(out));
        return true;
    });
}

// The variant is passed by address because the module's call wants it so; nothing is read back
// from it, and the caller's record stays as it was.
bool CServerCall::SetPredecessor(int reportNo, const PredecessorRecord& record, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        com::Variant in(encodeRecord(record));
        result = c.SetPredecessor(sessionProject(), sessionUser(), sessionPassword(), reportNo, &in);
        checkLock(result);
        return result == kServerOk;
    });
}

// Sends the whole list in one call through IQuorvex2 instead of one SetPredecessor call per
// record. The count travels beside the encoded bytes and must match them, so both are taken from
// the same list. An empty list is not refused here, unlike in importRecords: it is sent with a
// count of 0.
bool CServerCall::SetPredecessorList(const QList<PredecessorRecord>& records, int& result)
{
    return withClient<IQuorvex2>([&](IQuorvex2& c) {
        com::Variant in(encodeRecords(records));
        result = c.SetPredecessorList(
            sessionProject(), sessionUser(), sessionPassword(), static_cast<int>(records.size()), &in);
        return result == kServerOk || failShown(result);
    });
}

} // namespace dravik
