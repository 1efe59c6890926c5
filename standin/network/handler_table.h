#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace standin {

class Exchange;

// How a handler's request ends once it returns: the transaction is committed, then the final result
// (when there is one) goes to the client.
struct Reply {
    std::optional<std::int32_t> finalResult;

    static Reply result(std::int32_t code) { return Reply{ code }; }
    // The exchange is complete without a final result (a reply shape that ends on its data).
    static Reply none() { return Reply{ std::nullopt }; }
};

// Whether a request may change the data. Every request first runs in a reading transaction, which
// sees a snapshot and never waits for writers. A writing request that comes to write is run again
// from its start under the write lock, with what its client sent replayed (see connection.cpp): so
// a handler does what touches anything but the database (files, mail) only after its first write.
// A reading request that tries to write is a fault of the stand-in and answered as one.
enum class Access {
    Read,
    Write
};

using Handler = Reply (*)(Exchange&);

struct HandlerEntry {
    std::int32_t command;
    Handler handler;
    Access access;
};

// The table of command handlers. Each handler file registers its family once, at start-up, with a
// file-scope object:
//
//     const standin::Handlers registered{
//         {ombrix::command::kListReports, listReports, standin::Access::Read},
//         {ombrix::command::kModifyRecord, modifyRecord, standin::Access::Write},
//     };
//
// A command registered twice stops the program at start-up: two files claim the same command.
class Handlers {
public:
    Handlers(std::initializer_list<HandlerEntry> entries);

    static const HandlerEntry* find(std::int32_t command);
};

} // namespace standin
