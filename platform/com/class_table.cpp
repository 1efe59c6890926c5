/*
 * Keeps one process-wide list of registered class objects behind a mutex: add hands out the cookie
 * that remove needs, and find looks up by class.
 */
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
    // This is the reference that attach adopts below, so the entry releases it once.
    object->AddRef();
    std::lock_guard lock(m_mutex);
    *cookie = m_nextCookie++;
    m_entries.push_back(Entry{ *cookie, clsid, ComPtr<IUnknown>::attach(object) });
    return S_OK;
}

HRESULT ClassTable::remove(std::uint32_t cookie)
{
    ComPtr<IUnknown> released; // let go outside the lock: the object's Release may call back in
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.cookie == cookie; });
        if (it == m_entries.end())
            return E_INVALIDARG;
        released = std::move(it->object);
        m_entries.erase(it);
    }
    return S_OK;
}

ComPtr<IUnknown> ClassTable::find(const CLSID& clsid)
{
    std::lock_guard lock(m_mutex);
    // Newest first: with cookies 1 and 2 on one class, 2 is found, and revoking 2 brings 1 back.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (it->clsid == clsid)
            return it->object;
    return nullptr;
}

} // namespace com::detail
