// The range query that brings each matching record's three texts along.

#include <cstdint>
#include <vector>

#include "serverapi/wire/command_codes.h"
#include "serverapi/wire/report_record.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/text_lengths_header.h"
#include "standin/handlers/handler_support.h"
#include "standin/handlers/record_bounds.h"
#include "standin/network/exchange.h"
#include "standin/store/database.h"
#include "standin/store/record_store.h"

namespace standin {
namespace {

// After the acknowledgement the client sends the lower and the upper bound as two request records.
// The answer: the byte count and the matching records, then for each record the lengths of its
// report, response and verification texts and the texts, each with its NUL.
Reply queryWithDetails(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    ex.accept();
    const RecordBounds bounds = receiveBounds(ex.peer());
    RecordStore store(ex.db());
    std::vector<StoredRecord> found;
    for (StoredRecord& r : store.list(access.project.id))
        if (bounds.matches(r))
            found.push_back(std::move(r));
    sendList(ex.peer(), encodeRecords(found));
    for (const StoredRecord& r : found) {
        const RecordTexts texts = store.texts(access.project.id, r.number());
        ombrix::TextLengthsHeader header;
        header.lengths = { static_cast<std::int32_t>(texts.rep.size() + 1),
            static_cast<std::int32_t>(texts.res.size() + 1), static_cast<std::int32_t>(texts.ver.size() + 1) };
        ex.peer().sendBlock(ombrix::wire::encode(header));
        ex.peer().sendTextWithNul(texts.rep);
        ex.peer().sendTextWithNul(texts.res);
        ex.peer().sendTextWithNul(texts.ver);
    }
    return Reply::result(ombrix::kServerOk);
}

const Handlers registered{
    { ombrix::command::kQueryWithDetails, queryWithDetails, Access::Read },
};

} // namespace
} // namespace standin
