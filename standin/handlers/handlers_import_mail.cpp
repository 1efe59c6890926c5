// Work the server does on its own side: creating many records in one request (the plan import),
// and delivering a mail, which the stand-in leaves in its spool folder for a person to read.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "serverapi/wire/command_codes.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/task_list_record.h"
#include "serverapi/wire/text_lengths_header.h"
#include "standin/handlers/handler_support.h"
#include "standin/network/exchange.h"
#include "standin/network/log.h"
#include "standin/store/database.h"
#include "standin/store/mail_spool.h"
#include "standin/store/project_store.h"
#include "standin/store/record_store.h"

namespace standin {
namespace {

// The codes a task's priority and status can take: '1' + an index into the program's tables.
constexpr int kPriorities = 9;
constexpr int kStatuses = 20;

bool codeInRange(char code, int count)
{
    return code == 0 || (code >= '1' && code < '1' + count);
}

// Why an imported record is refused, or nullopt for one the stand-in takes.
std::optional<std::int32_t> importRefusal(const ombrix::TaskListRecord& in)
{
    if (!codeInRange(in.priority, kPriorities))
        return ombrix::kWrongPriority;
    if (!codeInRange(in.status, kStatuses))
        return ombrix::kWrongStatus;
    return std::nullopt;
}

struct Imported {
    ombrix::TaskListRecord fields;
    RecordTexts texts;
};

// One record as the import sends it: the record, the lengths of its texts (without NULs), and
// only the texts that have a length, without their NULs.
Imported receiveImported(Peer& peer)
{
    Imported in;
    in.fields = ombrix::wire::decode<ombrix::TaskListRecord>(peer.receiveBlock(ombrix::TaskListRecord::kSize));
    const auto header = receiveTextLengths(peer);
    in.texts.rep = peer.receiveText(header.lengths[0]);
    in.texts.res = peer.receiveText(header.lengths[1]);
    in.texts.ver = peer.receiveText(header.lengths[2]);
    return in;
}

// A new record takes the client's fields and the server's own: number, saver, creation times; it
// has no attachments yet.
StoredRecord newRecord(Exchange& ex, const ProjectAccess& access, const ombrix::TaskListRecord& in)
{
    StoredRecord record;
    record.fields = in;
    auto& f = record.fields;
    f.recordNumber = ProjectStore(ex.db()).takeRecordNumber(access.project.id);
    f.savedBy = access.caller.userId;
    f.creationTime = ex.now();
    f.firstTime = ex.now();
    f.secondTime = 0;
    f.thirdTime = 0;
    f.status = codeOrDefault(in.status, '1');
    f.reviewStatus = codeOrDefault(in.reviewStatus, '1');
    f.attachments = 0;
    return record;
}

// A count, then record by record: each is answered with its new number before the next comes. A
// record the stand-in refuses is answered with the refusal, which ends the import; the records
// numbered before it stay created, since the client holds their numbers. So each is kept once
// numbered, and the write lock is not held while the client sends the next.
Reply importXL(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    ex.accept();
    const std::int32_t count = ex.peer().receiveInt();
    if (count < 0)
        ex.fail(ombrix::kTooLarge);
    RecordStore records(ex.db());
    for (std::int32_t i = 0; i < count; ++i) {
        Imported in;
        try {
            ex.releaseLockWhile([&] { in = receiveImported(ex.peer()); });
        } catch (const OversizedBlock& e) {
            logLine("command " + std::to_string(ombrix::command::kImportXL) + ": " + e.what());
            return Reply::result(ombrix::kTooLarge);
        }
        if (const auto refused = importRefusal(in.fields))
            return Reply::result(*refused);
        const StoredRecord record = newRecord(ex, access, in.fields);
        records.insert(access.project.id, record, in.texts);
        ex.peer().sendInt(record.number());
    }
    return Reply::result(ombrix::kServerOk);
}

// The mail's first line names the recipients after "to:".
bool hasRecipients(std::string_view text)
{
    constexpr std::string_view kTo = "to:";
    if (text.substr(0, kTo.size()) != kTo)
        return false;
    std::string_view recipients = text.substr(kTo.size());
    recipients = recipients.substr(0, recipients.find('\n'));
    return recipients.find_first_not_of(" \t\r,;") != std::string_view::npos;
}

std::string spoolStem(std::int32_t now, const ProjectAccess& access)
{
    const std::time_t t = now;
    std::tm utc{};
    ::gmtime_r(&t, &utc);
    char when[32];
    std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &utc);
    return std::string(when) + "-" + access.project.code + "-" + access.caller.userId;
}

// The text's length at 268; the text follows the acknowledgement without a NUL. It lands in the
// spool as it came.
Reply sendMailRequest(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    const std::int64_t length = ex.report().number;
    ex.peer().checkSize(length, ex.peer().limits().maxBlockBytes);
    ex.accept();
    const std::string text = ex.peer().receiveText(length);
    if (!hasRecipients(text))
        ex.fail(ombrix::kBadRecipient);
    if (!MailSpool(ex.config().spoolDir).deliver(spoolStem(ex.now(), access), text)) {
        logLine("command " + std::to_string(ombrix::command::kSendMailRequest)
            + ": the mail could not be written to the spool folder");
        ex.fail(ombrix::kMailNotSent);
    }
    return Reply::result(ombrix::kServerOk);
}

const Handlers registered{
    { ombrix::command::kImportXL, importXL, Access::Write },
    { ombrix::command::kSendMailRequest, sendMailRequest, Access::Read },
};

} // namespace
} // namespace standin
