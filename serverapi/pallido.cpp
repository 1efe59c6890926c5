#include "pallido.h"

#include <new>

#include "dispatch_binding.h"
#include "module_identity.h"
#include "wire/command_codes.h"
#include "wire/dispids.h"
#include "wire/field_codec.h"
#include "wire/member_steps.h"
#include "wire/query_bounds.h"
#include "wire/report_record.h"
#include "wire/transaction.h"
#include "wire/windows1252.h"

namespace ombrix {

namespace {

// The interface's members with their DISPIDs: what the type library declares and what callers bind to.
constexpr DispatchEntry kMembers[] = {
    dispatch::member<&Pallido::ListDeletedRecords>(dispid::pallido::kListDeletedRecords, "ListDeletedRecords"),
    dispatch::propertyPut<&DispatchObject::putPort>(dispid::pallido::kPort, "Port"),
    dispatch::propertyPut<&DispatchObject::putHost>(dispid::pallido::kHost, "Host"),
};
static_assert(hasAscendingIds(kMembers));

} // namespace

DispatchObject* Pallido::create(com::IUnknown* outer)
{
    return new (std::nothrow) Pallido(outer);
}

Pallido::Pallido(com::IUnknown* outer)
    : DispatchObject(identity::kIidIPallido, kMembers, outer)
{
}

com::HRESULT Pallido::ListDeletedRecords(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::Variant* prj_list, std::int32_t* Retval)
{
    const auto request = reportRequest(command::kSimpleQuery, project, user_id, password);
    // Bounds over every record of the project; the project "#" in both asks for the deleted ones,
    // and only the caller's id (no password) goes with them.
    ReportRecord low;
    ReportRecord high;
    FillQueryBounds(low, high, request.project);
    for (ReportRecord* bound : { &low, &high }) {
        bound->project.assign(1, '#');
        bound->userId = request.userId;
    }

    Transaction t(host(), port());
    if (t.open(request) && t.sendBlock(wire::encode(low)) && t.sendBlock(wire::encode(high))) {
        if (auto records = receiveTaskList(t))
            prj_list->setBytesKeepingType(std::move(*records));
    }
    return handBack(t, Retval);
}

} // namespace ombrix
