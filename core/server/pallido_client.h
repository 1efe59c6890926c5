#pragma once

#include <QString>

#include "core/server/dispatch_client.h"
#include "serverapi/wire/dispids.h"

namespace dravik {

// Client of the module's third interface: the plan's save reads the project's deleted records
// through it, to say who deleted a task and when.
class IPallido : public DispatchClient {
public:
    static constexpr std::string_view kProgId = "VelmoraOmbrix.Pallido";

    // The interface's members by DISPID, in this class's scope (IPallido::kListDeletedRecords).
    using enum ombrix::dispid::pallido::Member;

    void CreateDispatch() { DispatchClient::CreateDispatch(kProgId); }

    void SetHost(const QString& host);
    void SetPort(int port);

    int ListDeletedRecords(
        const QString& project, const QString& userId, const QString& password, com::Variant* prjList);
};

} // namespace dravik
