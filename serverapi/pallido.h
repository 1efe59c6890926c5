#pragma once

#include <cstdint>

#include "dispatch_object.h"
#include "platform/com/hresult.h"
#include "platform/com/interfaces.h"
#include "platform/com/variant.h"

namespace ombrix {

// The deleted-records dispatch class (interface IPallido, ProgID "VelmoraOmbrix.Pallido"). The program
// never creates it; it belongs to the module's interface. Its member's body lives in pallido.cpp.
class Pallido final : public DispatchObject {
public:
    // A new object without references (the class factory takes the first), or nullptr when out of memory.
    static DispatchObject* create(com::IUnknown* outer);

    // 1
    com::HRESULT ListDeletedRecords(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::Variant* prj_list /*out*/, std::int32_t* Retval);
    // 2 Port: property put (DispatchObject::putPort)
    // 3 Host: property put (DispatchObject::putHost)

private:
    explicit Pallido(com::IUnknown* outer);
};

} // namespace ombrix
