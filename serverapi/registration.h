#pragma once

#include <string_view>

#include "platform/com/hresult.h"

// The module's registration under HKEY_CLASSES_ROOT: for each class its ProgID, its
// version-independent ProgID (with CurVer) and its key under CLSID, plus the type library's key.
// Each direction is one registry batch, so a failure leaves nothing half-written.
namespace ombrix::registration {

// modulePath: the module's full path, written as the InprocServer32 of every class.
// REGDB_E_WRITEREGDB when the registry can't be written.
com::HRESULT registerServer(std::string_view modulePath);
// Removes what registerServer wrote; the CLSID key itself stays. Removing what isn't there succeeds.
com::HRESULT unregisterServer();

} // namespace ombrix::registration
