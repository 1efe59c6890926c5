#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "com_ptr.h"
#include "guid.h"
#include "hresult.h"
#include "interfaces.h"

namespace com::detail {

// Class objects put in place by CoRegisterClassObject, looked up before the registry. Safe to use
// from any thread; the table holds one reference to each object until it is revoked.
class ClassTable {
public:
    static ClassTable& instance();

    HRESULT add(const CLSID& clsid, IUnknown* object, std::uint32_t* cookie);
    HRESULT remove(std::uint32_t cookie);
    // The latest registered object for the class (a new reference), or null.
    ComPtr<IUnknown> find(const CLSID& clsid);

private:
    struct Entry {
        std::uint32_t cookie;
        CLSID clsid;
        ComPtr<IUnknown> object;
    };
    std::mutex m_mutex;
    std::vector<Entry> m_entries;
    std::uint32_t m_nextCookie = 1;
};

} // namespace com::detail
