// Reading records other than by the whole list: by field ranges (and the deleted records), by a
// query expression, by a run of numbers, one record, and the number of records.

#include <variant>

#include "serverapi/wire/command_codes.h"
#include "serverapi/wire/result_codes.h"
#include "standin/handlers/handler_support.h"
#include "standin/handlers/query_expression.h"
#include "standin/handlers/record_bounds.h"
#include "standin/network/exchange.h"
#include "standin/store/database.h"
#include "standin/store/record_store.h"

namespace standin {
namespace {

// A query expression longer than this is not one a person wrote.
constexpr std::int64_t kMaxExpressionBytes = 64 * 1024;

// After the acknowledgement the client sends the lowest and the highest value wanted, as two
// request records; bound records that name the project "#" ask for the deleted records.
Reply simpleQuery(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    ex.accept();
    const RecordBounds bounds = receiveBounds(ex.peer());
    const auto which = bounds.wantsDeleted() ? RecordStore::Which::Deleted : RecordStore::Which::Live;
    std::vector<StoredRecord> found;
    for (StoredRecord& r : RecordStore(ex.db()).list(access.project.id, which))
        if (bounds.matches(r))
            found.push_back(std::move(r));
    sendList(ex.peer(), encodeRecords(found));
    return Reply::result(ombrix::kServerOk);
}

// The expression follows the acknowledgement: its length (at 268) bytes and a NUL.
Reply complexQuery(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    const std::int64_t length = ex.report().number;
    ex.peer().checkSize(length, kMaxExpressionBytes);
    ex.accept();
    const std::string text = ex.peer().receiveTextWithNul(length + 1);
    auto parsed = QueryExpression::parse(text);
    if (const auto* code = std::get_if<std::int32_t>(&parsed))
        ex.fail(*code);
    const auto& query = std::get<QueryExpression>(parsed);
    std::vector<StoredRecord> found;
    for (StoredRecord& r : RecordStore(ex.db()).list(access.project.id))
        if (query.matches(r))
            found.push_back(std::move(r));
    sendList(ex.peer(), encodeRecords(found));
    return Reply::result(ombrix::kServerOk);
}

// Up to `count` (at 268) records numbered from the one at 20 on.
Reply listNReports(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    const auto& r = ex.report();
    const auto records = RecordStore(ex.db()).listFrom(access.project.id, r.recordNumber, r.number);
    ex.accept();
    sendList(ex.peer(), encodeRecords(records));
    return Reply::result(ombrix::kServerOk);
}

Reply recordCount(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    const std::int32_t count = RecordStore(ex.db()).count(access.project.id);
    ex.accept();
    ex.peer().sendInt(count);
    return Reply::result(ombrix::kServerOk);
}

Reply recordDetails(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    const StoredRecord record = requireRecord(ex, access, ex.report().recordNumber);
    ex.accept();
    ex.peer().sendBlock(ombrix::wire::encode(record.fields));
    return Reply::result(ombrix::kServerOk);
}

const Handlers registered{
    { ombrix::command::kSimpleQuery, simpleQuery, Access::Read },
    { ombrix::command::kComplexQuery, complexQuery, Access::Read },
    { ombrix::command::kRecordCount, recordCount, Access::Read },
    { ombrix::command::kRecordDetails, recordDetails, Access::Read },
    { ombrix::command::kListNReports, listNReports, Access::Read },
};

} // namespace
} // namespace standin
