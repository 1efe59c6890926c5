// Employees' leave details: one 264-byte block per employee of a project, kept as the client sent
// it (its numbers stay in the client's byte order, the order the client reads them back in).

#include <cstdint>
#include <string>

#include "serverapi/wire/command_codes.h"
#include "serverapi/wire/leave_record.h"
#include "serverapi/wire/result_codes.h"
#include "standin/handlers/quorvex2_support.h"
#include "standin/network/exchange.h"
#include "standin/store/database.h"
#include "standin/store/keyed_store.h"

namespace standin {
namespace {

std::string leaveKey(std::string_view employee)
{
    return quorvex2::compoundKey("leave", { employee });
}

// The block that follows the acknowledgement and the employee it names (at 0).
struct LeaveBlock {
    ombrix::Bytes bytes;
    std::string employee;
};

LeaveBlock receiveLeave(Exchange& ex)
{
    LeaveBlock block{ ex.peer().receiveBlock(ombrix::LeaveRecord::kSize), {} };
    block.employee = ombrix::wire::decode<ombrix::LeaveRecord>(block.bytes).empName;
    return block;
}

// A new employee; one who has details already is refused, as an employee without a name is.
Reply addLeaveDetails(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Lead);
    ex.accept();
    const LeaveBlock block = receiveLeave(ex);
    KeyedStore store(ex.db());
    if (block.employee.empty())
        ex.fail(ombrix::kNameNotPresent);
    if (store.get(access.project.id, leaveKey(block.employee)))
        ex.fail(ombrix::kUserExists);
    store.put(access.project.id, leaveKey(block.employee), block.bytes);
    return Reply::result(ombrix::kServerOk);
}

// The employee named at 39 gets the block; a block that names someone else renames the employee,
// unless that name is taken.
Reply modifyLeaveDetails(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Lead);
    const std::string& employee = ex.report().submitter;
    KeyedStore store(ex.db());
    if (employee.empty() || !store.get(access.project.id, leaveKey(employee)))
        ex.fail(ombrix::kNameNotPresent);
    ex.accept();
    const LeaveBlock block = receiveLeave(ex);
    if (block.employee.empty())
        ex.fail(ombrix::kNameNotPresent);
    if (block.employee != employee) {
        if (store.get(access.project.id, leaveKey(block.employee)))
            ex.fail(ombrix::kUserExists);
        store.erase(access.project.id, leaveKey(employee));
    }
    store.put(access.project.id, leaveKey(block.employee), block.bytes);
    return Reply::result(ombrix::kServerOk);
}

Reply getLeaveDetails(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    const auto stored = KeyedStore(ex.db()).get(access.project.id, leaveKey(ex.report().submitter));
    if (!stored || stored->size() != ombrix::LeaveRecord::kSize)
        ex.fail(ombrix::kNameNotPresent);
    ex.accept();
    ex.peer().sendBlock(*stored);
    return Reply::result(ombrix::kServerOk);
}

const Handlers registered{
    { ombrix::command::kAddLeaveDetails, addLeaveDetails, Access::Write },
    { ombrix::command::kGetLeaveDetails, getLeaveDetails, Access::Read },
    { ombrix::command::kModifyLeaveDetails, modifyLeaveDetails, Access::Write },
};

} // namespace
} // namespace standin
