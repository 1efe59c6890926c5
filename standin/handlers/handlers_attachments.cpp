// Files attached to a record: uploading one, the record's list, fetching one, and deleting one
// (the entry stays, marked). The record's attachment flag says whether it has a live attachment.

#include <string>
#include <string_view>

#include "serverapi/wire/attachment_record.h"
#include "serverapi/wire/command_codes.h"
#include "serverapi/wire/result_codes.h"
#include "standin/handlers/handler_support.h"
#include "standin/network/exchange.h"
#include "standin/store/attachment_store.h"
#include "standin/store/database.h"
#include "standin/store/record_store.h"

namespace standin {
namespace {

// An index travels in one signed byte.
constexpr std::int32_t kHighestIndex = 127;

constexpr char kLiveState = 'a';
constexpr char kDeletedState = 'l';
constexpr char kHasAttachments = 'y';
constexpr char kNoAttachments = 'n';

// The name the file is kept under: without any folder part, since the client saves a download
// under this name in a folder of its own, and never one that names a folder itself.
std::string storedName(std::string_view sent)
{
    const auto cut = sent.find_last_of("/\\:");
    std::string name(cut == std::string_view::npos ? sent : sent.substr(cut + 1));
    if (name.empty() || name == "." || name == "..")
        return "default";
    return name;
}

ombrix::AttachmentRecord wireOf(const Attachment& a)
{
    ombrix::AttachmentRecord r;
    r.type = a.type;
    r.index = static_cast<char>(a.index);
    r.value4 = a.size;
    r.fileName = a.name;
    // The program's attachment sheet reads the size at 264 and the time of attaching at 268.
    r.value264 = a.size;
    r.value268 = a.attachedAt;
    r.state = a.deleted ? kDeletedState : kLiveState;
    return r;
}

void setAttachmentFlag(Exchange& ex, const ProjectAccess& access, StoredRecord record, char flag)
{
    if (record.fields.attachments == flag)
        return;
    record.fields.attachments = flag;
    RecordStore(ex.db()).update(access.project.id, record);
}

// The file's length at 268, its type letter at 127; the name at 272. The bytes follow the
// acknowledgement as one block.
Reply attachFile(Exchange& ex)
{
    const auto& r = ex.report();
    const ProjectAccess access = ex.openProject(Need::Write);
    const StoredRecord record = requireRecord(ex, access, r.recordNumber);
    const std::int64_t length = r.number;
    ex.peer().checkSize(length, ex.peer().limits().maxBlockBytes);
    if (length == 0)
        ex.fail(ombrix::kFileSizeWrong);
    AttachmentStore store(ex.db());
    const std::int32_t index = store.nextIndex(access.project.id, record.number(), r.type);
    if (index > kHighestIndex)
        ex.fail(ombrix::kTooManyAttachments);
    ex.accept();
    const ombrix::Bytes data = ex.peer().receiveBlock(length);

    Attachment a;
    a.record = record.number();
    a.type = r.type;
    a.index = index;
    a.name = storedName(r.fileName);
    a.size = static_cast<std::int32_t>(data.size());
    a.attachedAt = ex.now();
    store.add(access.project.id, a, data);
    setAttachmentFlag(ex, access, record, kHasAttachments);
    return Reply::result(ombrix::kServerOk);
}

// The number of entries (not bytes), then the entries, deleted ones with their mark.
Reply readAttachmentList(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    const StoredRecord record = requireRecord(ex, access, ex.report().recordNumber, true);
    std::vector<ombrix::AttachmentRecord> list;
    for (const Attachment& a : AttachmentStore(ex.db()).list(access.project.id, record.number()))
        list.push_back(wireOf(a));
    ex.accept();
    ex.peer().sendInt(static_cast<std::int32_t>(list.size()));
    ex.peer().sendBlock(ombrix::wire::encodeList<ombrix::AttachmentRecord>(list));
    return Reply::result(ombrix::kServerOk);
}

// The type letter at 127 and the index at 129 name the attachment; its length, then its bytes.
Reply readAttachment(Exchange& ex)
{
    const auto& r = ex.report();
    const ProjectAccess access = ex.openProject(Need::Read);
    const StoredRecord record = requireRecord(ex, access, r.recordNumber, true);
    AttachmentStore store(ex.db());
    const auto found = store.find(access.project.id, record.number(), r.type, r.phase);
    if (!found || found->deleted)
        ex.fail(ombrix::kAttachmentMissing);
    const ombrix::Bytes data = store.data(access.project.id, record.number(), r.type, r.phase);
    ex.accept();
    ex.peer().sendInt(static_cast<std::int32_t>(data.size()));
    ex.peer().sendBlock(data);
    return Reply::result(ombrix::kServerOk);
}

Reply deleteAttachment(Exchange& ex)
{
    const auto& r = ex.report();
    const ProjectAccess access = ex.openProject(Need::Write);
    const StoredRecord record = requireRecord(ex, access, r.recordNumber);
    AttachmentStore store(ex.db());
    const auto found = store.find(access.project.id, record.number(), r.type, r.phase);
    if (!found || found->deleted)
        ex.fail(ombrix::kAttachmentMissing);
    ex.accept();
    store.markDeleted(access.project.id, record.number(), r.type, r.phase, ex.now());
    if (!store.hasLive(access.project.id, record.number()))
        setAttachmentFlag(ex, access, record, kNoAttachments);
    return Reply::result(ombrix::kServerOk);
}

const Handlers registered{
    { ombrix::command::kReadAttachment, readAttachment, Access::Read },
    { ombrix::command::kAttachFile, attachFile, Access::Write },
    { ombrix::command::kReadAttachmentList, readAttachmentList, Access::Read },
    { ombrix::command::kDeleteAttachment, deleteAttachment, Access::Write },
};

} // namespace
} // namespace standin
