// Miscellaneous items a client keeps on the server: texts addressed by a name and an extension, and
// one whole file per scope. The local scope is the request's project, the global scope the whole
// server. An item without a name is the scope's file: the file requests send no name (the fetch
// sends the client's local path where a text's extension goes, which is no part of the address).

#include <cstdint>
#include <string>

#include "serverapi/wire/bytes.h"
#include "serverapi/wire/command_codes.h"
#include "serverapi/wire/result_codes.h"
#include "standin/handlers/quorvex2_support.h"
#include "standin/network/exchange.h"
#include "standin/store/database.h"
#include "standin/store/keyed_store.h"

namespace standin {
namespace {

enum class Scope : std::int32_t {
    Local = 1,
    Global = 2
};

// Where an item lives and what it is called there.
struct Item {
    std::int64_t scope = KeyedStore::kServerScope;
    std::string key;
    bool isFile = false;
};

// The scope (at 268) rules who may reach the item: a local one needs the project (`need` of it),
// a global one a known caller.
Item addressedItem(Exchange& ex, Need need)
{
    const auto& r = ex.report();
    Item item;
    switch (static_cast<Scope>(r.number)) {
    case Scope::Local:
        item.scope = ex.openProject(need).project.id;
        break;
    case Scope::Global:
        ex.authenticate();
        break;
    default:
        ex.fail(ombrix::kNotAllowed);
    }
    item.isFile = r.submitter.empty();
    item.key = item.isFile ? std::string("misc-file") : quorvex2::compoundKey("misc", { r.submitter, r.fileName });
    return item;
}

// The bytes follow the acknowledgement, their count at 20: a text with its terminator, or a file.
Reply storeMisc(Exchange& ex)
{
    const Item item = addressedItem(ex, Need::Write);
    const std::int64_t length = ex.report().recordNumber;
    ex.peer().checkSize(length, ex.peer().limits().maxBlockBytes);
    ex.accept();
    const ombrix::Bytes data = ex.peer().receiveBlock(length);
    KeyedStore(ex.db()).put(item.scope, item.key, data);
    return Reply::result(ombrix::kServerOk);
}

// A text goes back as the text reply (its bytes as they were stored); a file as its length, its
// bytes and the final result, a length of 0 when the scope has none.
Reply fetchMisc(Exchange& ex)
{
    const Item item = addressedItem(ex, Need::Read);
    const ombrix::Bytes data = KeyedStore(ex.db()).get(item.scope, item.key).value_or(ombrix::Bytes{});
    ex.accept();
    if (!item.isFile)
        return quorvex2::sendTextReply(ex, data);
    ex.peer().sendInt(static_cast<std::int32_t>(data.size()));
    ex.peer().sendBlock(data);
    return Reply::result(ombrix::kServerOk);
}

Reply deleteMisc(Exchange& ex)
{
    const Item item = addressedItem(ex, Need::Write);
    if (!KeyedStore(ex.db()).erase(item.scope, item.key))
        ex.fail(ombrix::kNameNotPresent);
    ex.accept();
    return Reply::result(ombrix::kServerOk);
}

const Handlers registered{
    { ombrix::command::kStoreMiscData, storeMisc, Access::Write },
    { ombrix::command::kFetchMiscData, fetchMisc, Access::Read },
    { ombrix::command::kDeleteMiscData, deleteMisc, Access::Write },
};

} // namespace
} // namespace standin
