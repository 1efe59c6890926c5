// Predecessor links: one task's links, the project's whole set, and replacing either.

#include <algorithm>
#include <vector>

#include "serverapi/wire/command_codes.h"
#include "serverapi/wire/predecessor_record.h"
#include "serverapi/wire/result_codes.h"
#include "standin/handlers/handler_support.h"
#include "standin/network/exchange.h"
#include "standin/store/database.h"
#include "standin/store/link_store.h"
#include "standin/store/record_store.h"

namespace standin {
namespace {

ombrix::PredecessorRecord wireOf(const TaskLinks& links)
{
    ombrix::PredecessorRecord p;
    p.reportNo = links.number;
    p.predecessors = links.predecessors;
    return p;
}

TaskLinks linksOf(const ombrix::PredecessorRecord& p)
{
    TaskLinks l;
    l.number = p.reportNo;
    l.predecessors = p.predecessors;
    return l;
}

// Links name records of the project (deleted ones too, which may come back), and no task is its
// own predecessor; anything else is refused as wrong predecessors.
// numbers are the project's record numbers in ascending order.
bool linksAreSound(const TaskLinks& links, const std::vector<std::int32_t>& numbers)
{
    const auto holds = [&numbers](std::int32_t n) { return std::binary_search(numbers.begin(), numbers.end(), n); };
    if (!holds(links.number))
        return false;
    for (const std::int32_t p : links.predecessors)
        if (p != 0 && (p == links.number || !holds(p)))
            return false;
    return true;
}

// The numbers alone, in ascending order: a project's whole records are far more than a check of its
// links needs.
std::vector<std::int32_t> recordNumbers(Exchange& ex, std::int64_t projectId)
{
    return RecordStore(ex.db()).numbers(projectId, RecordStore::Which::All);
}

Reply getPredecessor(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    const std::int32_t number = ex.report().recordNumber;
    requireRecord(ex, access, number, true);
    const TaskLinks links = LinkStore(ex.db()).find(access.project.id, number).value_or(TaskLinks{ number, {} });
    ex.accept();
    ex.peer().sendBlock(ombrix::wire::encode(wireOf(links)));
    return Reply::result(ombrix::kServerOk);
}

// The count of link records (not bytes), then the records.
Reply getPredecessorList(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    std::vector<ombrix::PredecessorRecord> list;
    for (const TaskLinks& l : LinkStore(ex.db()).list(access.project.id))
        list.push_back(wireOf(l));
    ex.accept();
    ex.peer().sendInt(static_cast<std::int32_t>(list.size()));
    ex.peer().sendBlock(ombrix::wire::encodeList<ombrix::PredecessorRecord>(list));
    return Reply::result(ombrix::kServerOk);
}

// One task's links; the task is the one the request names at 20, whatever the record says.
Reply setPredecessor(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    const std::int32_t number = ex.report().recordNumber;
    requireRecord(ex, access, number, true);
    ex.accept();
    const ombrix::Bytes block = ex.peer().receiveBlock(ombrix::PredecessorRecord::kSize);
    TaskLinks links = linksOf(ombrix::wire::decode<ombrix::PredecessorRecord>(block));
    links.number = number;
    if (!linksAreSound(links, recordNumbers(ex, access.project.id)))
        ex.fail(ombrix::kWrongPredecessors);
    LinkStore(ex.db()).put(access.project.id, links);
    return Reply::result(ombrix::kServerOk);
}

// The project's whole set of links, replaced by the one that follows: a count, then that many link
// records. A task named twice keeps its last record. A record of zeros names no task: it is how a
// plan without any link says so, and it leaves the project without links.
Reply setPredecessorList(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    ex.accept();
    const std::int32_t count = ex.peer().receiveInt();
    const ombrix::Bytes block
        = ex.peer().receiveBlock(static_cast<std::int64_t>(count) * ombrix::PredecessorRecord::kSize);
    const std::vector<std::int32_t> numbers = recordNumbers(ex, access.project.id);
    LinkStore store(ex.db());
    store.removeAll(access.project.id);
    for (const auto& p : ombrix::wire::decodeList<ombrix::PredecessorRecord>(block)) {
        const TaskLinks links = linksOf(p);
        if (links == TaskLinks{})
            continue;
        if (!linksAreSound(links, numbers))
            ex.fail(ombrix::kWrongPredecessors);
        store.put(access.project.id, links);
    }
    return Reply::result(ombrix::kServerOk);
}

const Handlers registered{
    { ombrix::command::kGetPredecessor, getPredecessor, Access::Read },
    { ombrix::command::kGetPredecessorList, getPredecessorList, Access::Read },
    { ombrix::command::kSetPredecessor, setPredecessor, Access::Write },
    { ombrix::command::kSetPredecessorList, setPredecessorList, Access::Write },
};

} // namespace
} // namespace standin
