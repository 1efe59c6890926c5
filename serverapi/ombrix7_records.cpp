// Record members of Ombrix7.
#include "ombrix7.h"

#include <array>
#include <string>

#include "wire/bytes.h"
#include "wire/command_codes.h"
#include "wire/field_codec.h"
#include "wire/int_order.h"
#include "wire/member_steps.h"
#include "wire/numbers.h"
#include "wire/result_codes.h"
#include "wire/task_list_record.h"
#include "wire/task_settings_record.h"
#include "wire/text_fields.h"
#include "wire/text_lengths_header.h"
#include "wire/transaction.h"
#include "wire/windows1252.h"

namespace ombrix {

namespace {

// The task settings answer with this flag when the project has settings.
constexpr std::int32_t kSettingsPresent = 1;

// The caller's input array when it holds at least `size` bytes: a shorter one must not be read.
const com::ByteArray* inputRecord(const com::Variant& source, std::size_t size)
{
    const com::ByteArray* bytes = source.bytes();
    // A missing array and a short one both give null, so callers need a single test. A longer
    // array is accepted.
    return bytes && bytes->size() >= size ? bytes : nullptr;
}

// Callers use this before they create a Transaction, so a refused input sends nothing to the
// server.
com::HRESULT refuseInput(std::int32_t* Retval)
{
    *Retval = kLocalFailure;
    return com::S_FALSE;
}

// The request with one text after the acknowledgement; its length (with the NUL) travels at 268.
com::HRESULT sendWithText(
    std::string_view host, int port, ReportRecord request, const com::BSTR& textUtf8, std::int32_t* Retval)
{
    const std::string text = utf8ToAnsi(textUtf8);
    // The length is taken from the converted text, since the UTF-8 one can be longer: "é" is two
    // bytes there but one in Windows-1252, which makes 2 with the NUL. It must be set before
    // open() sends the request. The request is a by-value copy, so the caller's own stays
    // unchanged.
    request.number = Transaction::textLength(text);
    Transaction t(host, port);
    if (t.open(request) && t.sendText(text))
        t.finish();
    return handBack(t, Retval);
}

// What a whole-record change sends, built from the caller's record (host order): the server's own
// fields (reminders, attachment mark) go as zero, and an unset status or review status as '1'.
TaskListRecord recordToSend(std::int32_t reportNo, std::span<const std::uint8_t> callerRecord)
{
    const auto source = wire::decode<TaskListRecord>(callerRecord, wire::IntOrder::Host);
    const auto trimmed = [](const std::string& text, std::size_t width) { return trimmedText(text, width); };
    // Starting from an empty record and copying field by field keeps out whatever is not listed
    // here. A field added to TaskListRecord will not reach the server through ModifyRecord until
    // it is copied below.
    TaskListRecord r;
    // The number comes from the argument and not from the caller's record, so the record and the
    // request that announces it name the same report even if the caller's copy holds another
    // number.
    r.recordNumber = reportNo;
    r.taskNumber = trimmed(source.taskNumber, 15);
    r.savedBy = trimmed(source.savedBy, 15);
    r.creationTime = source.creationTime;
    r.firstTime = source.firstTime;
    r.owner = trimmed(source.owner, 15);
    r.secondTime = source.secondTime;
    r.reviewer = trimmed(source.reviewer, 15);
    r.thirdTime = source.thirdTime;
    r.cost = trimmed(source.cost, 20);
    r.milestone = source.milestone;
    r.priority = source.priority;
    // The test is for a zero byte, not for the character '0': a '0' is kept, and only an unset 0
    // becomes '1'. The milestone, priority, outline level and flags have no such default and pass
    // on as they are, zero included.
    r.status = source.status ? source.status : '1';
    r.outlineLevel = source.outlineLevel;
    r.reviewStatus = source.reviewStatus ? source.reviewStatus : '1';
    r.flags = source.flags;
    r.name = trimmed(source.name, 90);
    r.functionalArea = trimmed(source.functionalArea, 15);
    r.summary = trimmed(source.summary, 10);
    r.actualDuration = trimmed(source.actualDuration, 20);
    r.plannedDuration = trimmed(source.plannedDuration, 20);
    r.actualStart = source.actualStart;
    r.actualEnd = source.actualEnd;
    r.plannedStart = source.plannedStart;
    r.plannedEnd = source.plannedEnd;
    return r;
}

} // namespace

com::HRESULT Ombrix7::SubmitReport(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& description, std::int16_t criticality, std::int16_t phase, const com::BSTR& Version,
    std::int16_t type, const com::BSTR& details, std::int32_t* report_no, std::int32_t* Retval)
{
    // The exchange has four steps: the request with the length of the details, the details
    // themselves, the server's number for the new report, and the final result.
    auto request = reportRequest(command::kSubmitReport, project, user_id, password);
    request.description = utf8ToAnsi(description);
    request.criticality = digitCode(criticality);
    request.phase = digitCode(phase);
    request.version = utf8ToAnsi(Version);
    request.type = digitCode(type);
    // Copied from the request's own account field, so the submitter is the user who makes the call
    // and is written in the same form.
    request.submitter = request.userId;
    const std::string text = utf8ToAnsi(details);
    // The length has to be in the request before open() sends it, because the text follows as a
    // separate step.
    request.number = Transaction::textLength(text);

    Transaction t(host(), port());
    if (t.open(request) && t.sendText(text)) {
        const auto number = t.readInt();
        // A negative number is the server's refusal and becomes the result; report_no then keeps
        // the value the caller had in it.
        if (number && *number < 0) {
            t.stop(*number);
        } else if (number) {
            *report_no = *number;
            // The number is already stored at this point, so report_no is filled even when the
            // final result is an error. Callers have to look at Retval before they rely on it.
            t.finish();
        }
    }
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::AssignSolver(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, const com::BSTR& sol_name, std::int16_t priority, const com::BSTR& func_area,
    std::int32_t* Retval)
{
    auto request = reportRequest(command::kAssignSolver, project, user_id, password, report_no);
    // The solver is the person named by the caller, who may differ from the account making the
    // request. ModifyReportStatus fills the same field with the account itself.
    request.solver = utf8ToAnsi(sol_name);
    request.priority = digitCode(priority);
    request.functionalArea = utf8ToAnsi(func_area);
    return standardCall(host(), port(), request, Retval);
}

com::HRESULT Ombrix7::AssignVerifier(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, const com::BSTR& ver_name, std::int32_t* Retval)
{
    auto request = reportRequest(command::kAssignVerifier, project, user_id, password, report_no);
    // Here too the name comes from the caller, while ModifyVerifyStatus puts the calling account
    // in this field.
    request.verifier = utf8ToAnsi(ver_name);
    return standardCall(host(), port(), request, Retval);
}

com::HRESULT Ombrix7::DeleteReport(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, std::int32_t* Retval)
{
    return standardCall(
        host(), port(), reportRequest(command::kDeleteReport, project, user_id, password, report_no), Retval);
}

com::HRESULT Ombrix7::ListReports(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::Variant* List, std::int32_t* Retval)
{
    Transaction t(host(), port());
    if (t.open(reportRequest(command::kListReports, project, user_id, password))) {
        // Without records, List is left as it was; the reason is then in the transaction, and
        // handBack() passes it on.
        if (auto records = receiveTaskList(t))
            List->setBytesKeepingType(std::move(*records));
    }
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::ModifyCost(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, const com::BSTR& cost, std::int32_t* Retval)
{
    auto request = reportRequest(command::kModifyCost, project, user_id, password, report_no);
    // The caller's text does not travel as typed. It is read as a number and written out again in
    // the form numbers::money() gives, so the server gets one format however the cost was entered.
    request.cost = numbers::money(numbers::leadingReal(utf8ToAnsi(cost)));
    return standardCall(host(), port(), request, Retval);
}

com::HRESULT Ombrix7::ModifyRecord(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, com::Variant Recd, std::int32_t* Retval)
{
    const com::ByteArray* callerRecord = inputRecord(Recd, TaskListRecord::kSize);
    if (!callerRecord)
        return refuseInput(Retval);
    // Built before the connection is opened, so the server is not kept waiting while the record is
    // prepared. Without an order argument, encode() writes the integers in network order.
    const Bytes record = wire::encode(recordToSend(report_no, *callerRecord));

    Transaction t(host(), port());
    if (t.open(reportRequest(command::kModifyRecord, project, user_id, password, report_no)) && t.sendBlock(record))
        t.finish();
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::ModifyReportStatus(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, std::int16_t status, const com::BSTR& detail_desc, const com::BSTR& release,
    std::int32_t* Retval)
{
    auto request = reportRequest(command::kModifyReportStatus, project, user_id, password, report_no);
    request.status = digitCode(status);
    request.release = utf8ToAnsi(release);
    // There is no parameter for the solver: whoever reports the new status is sent as the solver.
    request.solver = request.userId;
    return sendWithText(host(), port(), request, detail_desc, Retval);
}

com::HRESULT Ombrix7::ModifyVerifyStatus(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, std::int16_t ver_status, const com::BSTR& detail_desc, std::int32_t* Retval)
{
    auto request = reportRequest(command::kModifyVerifyStatus, project, user_id, password, report_no);
    request.reviewStatus = digitCode(ver_status);
    // Likewise, whoever sets the verification status is sent as the verifier.
    request.verifier = request.userId;
    return sendWithText(host(), port(), request, detail_desc, Retval);
}

com::HRESULT Ombrix7::ReadReportDetails(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, com::BSTR* Rep_info, com::BSTR* Res_info, com::BSTR* Ver_info, std::int32_t* Retval)
{
    Transaction t(host(), port());
    // The answer is a header with three lengths, then the three texts in the same order, then the
    // final result. Each step needs the one before it, so any failure returns at once with what
    // the transaction has recorded.
    if (!t.open(reportRequest(command::kReadReportDetails, project, user_id, password, report_no)))
        return handBack(t, Retval);
    const auto header = t.receiveBlock(TextLengthsHeader::kSize);
    if (!header)
        return handBack(t, Retval);
    const auto lengths = wire::decode<TextLengthsHeader>(*header).lengths;
    // The texts are gathered here first. If the second one fails to arrive, the first has not yet
    // reached the caller, who would otherwise hold a mix of new and old texts.
    std::array<std::string, 3> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The length tells receiveText() where this text ends and the next begins, so the texts
        // must be read in header order, with none left out.
        auto text = t.receiveText(lengths[i]);
        if (!text)
            return handBack(t, Retval);
        texts[i] = std::move(*text);
    }
    t.finish();
    // The caller's texts are replaced only when the whole answer has arrived.
    if (t.hresult() == com::S_OK) {
        *Rep_info = ansiToUtf8(texts[0]);
        *Res_info = ansiToUtf8(texts[1]);
        *Ver_info = ansiToUtf8(texts[2]);
    }
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::ReadTaskSetting(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::Variant* Task, std::int32_t* Retval)
{
    // Zeros of full size go in before anything can fail, so every early return below leaves the
    // caller a readable block and not the settings of an earlier call.
    Task->setBytesKeepingType(com::ByteArray(TaskSettingsRecord::kSize, 0));

    Transaction t(host(), port());
    if (!t.open(reportRequest(command::kReadTaskSetting, project, user_id, password)))
        return handBack(t, Retval);
    const auto flag = t.readInt();
    // This tests whether a number arrived, not whether it is zero: a flag of 0 has a value and
    // goes on to the next test.
    if (!flag)
        return handBack(t, Retval);
    if (*flag != kSettingsPresent) {
        // No settings: the answer is the flag itself, the final result is not looked at.
        if (*flag >= 0)
            t.readInt();
        // A flag of 0 gives a Retval of 0, and a flag of -3 gives -3 without a second read; both
        // come with S_OK. The caller therefore has to tell from Retval, not from the HRESULT, that
        // no settings were found.
        t.end(*flag, com::S_OK);
        return handBack(t, Retval);
    }
    // The sixteen settings arrive as one block: a negative setting is a value here, not the
    // server ending the conversation.
    const auto settings = t.receiveBlock(TaskSettingsRecord::kSize);
    if (!settings)
        return handBack(t, Retval);
    // Read as a plain number and not through finish(), because whatever arrives, negative or not,
    // is handed to end() below together with S_FALSE.
    const auto final = t.readInt();
    if (!final)
        return handBack(t, Retval);
    // Decoding reads network order and encoding writes host order, which is what the caller's
    // record uses. The zeros are replaced only now, after the final result has arrived, so a
    // connection lost earlier leaves them in place.
    Task->setBytesKeepingType(wire::encode(wire::decode<TaskSettingsRecord>(*settings), wire::IntOrder::Host));
    // With settings present the server's result goes back and the call reads as stopped early.
    t.end(*final, com::S_FALSE);
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::SetActivityPlan(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, std::int32_t st_date, std::int32_t end_date, const com::BSTR& duration,
    std::int16_t duration_type, std::int32_t* Retval)
{
    auto request = reportRequest(command::kSetActivityPlan, project, user_id, password, report_no);
    request.startTime = st_date;
    request.endTime = end_date;
    // The kind letter upper-cased as the C locale does it: only a to z change.
    auto kind = static_cast<char>(duration_type & 0xFF);
    // For example, 'd' is 100, and 100 - 97 + 65 gives 68, which is 'D'. Other characters pass
    // unchanged.
    if (kind >= 'a' && kind <= 'z')
        kind = static_cast<char>(kind - 'a' + 'A');
    // One text field carries both kind and amount, letter first: 'd' with a duration of 2.5 gives
    // "D2.5".
    request.duration = kind + numbers::fixed(numbers::leadingReal(utf8ToAnsi(duration)), 1);
    return standardCall(host(), port(), request, Retval);
}

com::HRESULT Ombrix7::SetReminder(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, std::int32_t rem_date, std::int32_t* Retval)
{
    auto request = reportRequest(command::kSetReminder, project, user_id, password, report_no);
    // The date travels in the request itself and no block follows. Reminders are set here and not
    // through ModifyRecord, which sends those fields as zero.
    request.reminderTime = rem_date;
    return standardCall(host(), port(), request, Retval);
}

com::HRESULT Ombrix7::TaskManagement(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::Variant Task, std::int32_t* Retval)
{
    const com::ByteArray* settings = inputRecord(Task, TaskSettingsRecord::kSize);
    if (!settings)
        return refuseInput(Retval);
    // The bytes cannot be passed on directly: the caller's integers are in host order and the
    // server expects network order. The values themselves are not checked here.
    const Bytes block = wire::encode(wire::decode<TaskSettingsRecord>(*settings, wire::IntOrder::Host));

    Transaction t(host(), port());
    if (t.open(reportRequest(command::kTaskManagement, project, user_id, password)) && t.sendBlock(block))
        t.finish();
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::UndelReport(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, std::int32_t* Retval)
{
    return standardCall(
        host(), port(), reportRequest(command::kUndeleteReport, project, user_id, password, report_no), Retval);
}

com::HRESULT Ombrix7::AddSubmitInfo(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, const com::BSTR& detail_desc, std::int32_t* Retval)
{
    auto request = reportRequest(command::kAddSubmitInfo, project, user_id, password, report_no);
    // The added text is sent under the calling account as submitter, whoever submitted the report
    // first.
    request.submitter = request.userId;
    return sendWithText(host(), port(), request, detail_desc, Retval);
}

com::HRESULT Ombrix7::WriteReportInfo(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, const com::BSTR& rep_tpt, const com::BSTR& res_tpt, const com::BSTR& ver_tpt,
    std::int32_t write_in, std::int32_t* Retval)
{
    auto request = reportRequest(command::kWriteReportInfo, project, user_id, password, report_no);
    // In sendWithText() this field holds the length of the text. Here it is free for write_in,
    // because the three lengths travel in their own header.
    request.number = write_in;
    const std::array<std::string, 3> texts{ utf8ToAnsi(rep_tpt), utf8ToAnsi(res_tpt), utf8ToAnsi(ver_tpt) };
    TextLengthsHeader header;
    // Each length counts the closing NUL, so "abc" gives 4 and an empty text still gives 1. All
    // three texts are therefore sent, whereas ImportXL counts without the NUL and leaves empty
    // ones out.
    for (std::size_t i = 0; i < texts.size(); ++i)
        header.lengths[i] = Transaction::textLength(texts[i]);

    Transaction t(host(), port());
    // The texts must go in the order of their lengths in the header. The chain stops at the first
    // failed send, and finish() then does not wait for a result the server would not give.
    if (t.open(request) && t.sendBlock(wire::encode(header)) && t.sendText(texts[0]) && t.sendText(texts[1])
        && t.sendText(texts[2]))
        t.finish();
    return handBack(t, Retval);
}

} // namespace ombrix
