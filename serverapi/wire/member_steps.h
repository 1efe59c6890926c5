#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bytes.h"
#include "field_codec.h"
#include "int_order.h"
#include "platform/com/hresult.h"
#include "report_record.h"
#include "task_list_record.h"
#include "transaction.h"
#include "user_request_record.h"
#include "windows1252.h"

// Steps that many member bodies share: the request record with the three arguments nearly every
// member opens with (texts converted to the wire's code page here), the answer of the record
// queries, and the hand-back of a transaction's outcome through Retval.
namespace ombrix {

// 2000-range request: project at 4, the caller's id and password at 124 and 139.
inline UserRequestRecord userRequest(
    std::int32_t command, std::string_view project, std::string_view userId, std::string_view password)
{
    UserRequestRecord r;
    r.command = command;
    r.project = utf8ToAnsi(project);
    r.userId = utf8ToAnsi(userId);
    r.password = utf8ToAnsi(password);
    return r;
}

// 3000-range request: project at 4, record number at 20, the caller's id and password at 538 and 553.
inline ReportRecord reportRequest(std::int32_t command, std::string_view project, std::string_view userId,
    std::string_view password, std::int32_t recordNumber = 0)
{
    ReportRecord r;
    r.command = command;
    r.project = utf8ToAnsi(project);
    r.recordNumber = recordNumber;
    r.userId = utf8ToAnsi(userId);
    r.password = utf8ToAnsi(password);
    return r;
}

// A single-character code of a request: the digit character of a small number ('0' + n).
inline char digitCode(std::int32_t n)
{
    return static_cast<char>('0' + n);
}

// How a deleted project is addressed in the 15-character project field: "*" and the first 14
// characters of its name (Windows-1252).
inline std::string deletedProjectField(std::string_view projectUtf8)
{
    return "*" + utf8ToAnsi(projectUtf8).substr(0, 14);
}

// The answer of every record list, after the request and any blocks the method sends: a byte
// count, that many bytes of task-list records, the final result (not used). Hands back the whole
// records with their integers in host order, retval() being their number; a negative count is the
// server's refusal and ends the transaction with its value.
inline std::optional<Bytes> receiveTaskList(Transaction& t)
{
    const auto count = t.readInt();
    if (!count)
        return std::nullopt;
    if (*count < 0) {
        t.stop(*count);
        return std::nullopt;
    }
    auto records = t.receiveList(*count, TaskListRecord::kSize);
    if (records)
        wire::reorderInts<TaskListRecord>(*records, wire::IntOrder::Host);
    return records;
}

// The transaction's outcome as a member returns it.
inline com::HRESULT handBack(const Transaction& t, std::int32_t* Retval)
{
    *Retval = t.retval();
    return t.hresult();
}

// A member whose whole exchange is the request, the acknowledgement and the final result.
template <wire::WireRecord R>
com::HRESULT standardCall(std::string_view host, int port, const R& request, std::int32_t* Retval)
{
    Transaction t(host, port);
    if (t.open(request))
        t.finish();
    return handBack(t, Retval);
}

} // namespace ombrix
