#include "class_table.h"

#include <algorithm>

namespace com::detail {

ClassTable& ClassTable::instance()
{
    static ClassTable table;
    return table;
}

HRESULT ClassTable::add(const CLSID& clsid, IUnknown* object, std::uint32_t* cookie)
{
    if (!object || !cookie)
        return E_POINTER;
    object->AddRef();
    std::lock_guard lock(mutex_);
    *cookie = nextCookie_++;
    entries_.push_back(Entry{ *cookie, clsid, ComPtr<IUnknown>::attach(object) });
    return S_OK;
}

HRESULT ClassTable::remove(std::uint32_t cookie)
{
    ComPtr<IUnknown> released; // let go outside the lock: the object's Release may call back in
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.cookie == cookie; });
        if (it == entries_.end())
            return E_INVALIDARG;
        released = std::move(it->object);
        entries_.erase(it);
    }
    return S_OK;
}

ComPtr<IUnknown> ClassTable::find(const CLSID& clsid)
{
    std::lock_guard lock(mutex_);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->clsid == clsid)
            return it->object;
    return nullptr;
}

} // namespace com::detail
