#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "com_ptr.h"
#include "guid.h"
#include "hresult.h"
#include "interfaces.h"
#include "variant.h"

namespace com {

// ProgID -> CLSID through HKEY_CLASSES_ROOT; the ProgID's letter case is ignored.
// CO_E_CLASSSTRING when the ProgID is unknown.
HRESULT CLSIDFromProgID(std::string_view progId, CLSID* clsid);

// Creates an object of the class: first among classes registered in this process with
// CoRegisterClassObject, then through the registry's InprocServer32 path (dlopen + DllGetClassObject).
// The module stays loaded for the life of the process. REGDB_E_CLASSNOTREG when the class has no
// registration, CO_E_DLLNOTFOUND or CO_E_ERRORINDLL when its module can't be loaded.
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** out);
HRESULT CoCreateInstance(std::string_view progId, const IID& iid, void** out);

// Puts a class factory behind a CLSID in this process (a test can place a fake behind a ProgID
// by registering the ProgID's CLSID). Returns a cookie for CoRevokeClassObject.
HRESULT CoRegisterClassObject(const CLSID& clsid, IUnknown* factory, std::uint32_t* cookie);
HRESULT CoRevokeClassObject(std::uint32_t cookie);

// Dispatch helpers: one member by DISPID, arguments in declaration order. E_POINTER for a null dispatch.
HRESULT invokeMethod(IDispatch* dispatch, DISPID member, std::vector<Variant>& args, Variant* result = nullptr);
HRESULT putProperty(IDispatch* dispatch, DISPID member, Variant value);

} // namespace com
