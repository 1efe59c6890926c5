#pragma once

#include <QString>

#include "core/dispatch_client.h"

namespace dravik {

// Client of the module's third interface. The program never creates this class; the binding is
// kept so the interface is complete on this side too.
class IPallido : public DispatchClient {
public:
    static constexpr std::string_view kProgId = "VelmoraOmbrix.Pallido";

    enum Dispid : com::DISPID {
        kListDeletedRecords = 1,
        kPort = 2,
        kHost = 3
    };

    void CreateDispatch() { DispatchClient::CreateDispatch(kProgId); }

    void SetHost(const QString& host);
    void SetPort(int port);

    int ListDeletedRecords(
        const QString& project, const QString& userId, const QString& password, com::Variant* prjList);
};

} // namespace dravik
