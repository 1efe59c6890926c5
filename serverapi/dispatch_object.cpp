/*
 * Gives the COM classes their identity, lifetime and late-bound calls. The object's public
 * IUnknown methods and those of Canceller forward to m_controlling, while Inner alone changes
 * m_refs, so a standalone object counts in itself and an aggregated one in its outer object. A
 * client turns a name into a DISPID with GetIDsOfNames; Invoke then finds that row in the same
 * table and runs its invoker, which converts the arguments and calls the member.
 */
#include "dispatch_object.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "module_lock.h"

namespace ombrix {

namespace {

// The characters are taken as unsigned because std::tolower is undefined for negative values other
// than EOF. Names of different length compare unequal.
bool sameName(std::string_view a, std::string_view b)
{
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

// The outer object is stored without AddRef: it owns this one, and a reference back would keep
// both alive for good.
DispatchObject::DispatchObject(const com::IID& ownInterface, DispatchTable table, com::IUnknown* outer)
    : m_ownInterface(ownInterface)
    , m_table(table)
    , m_inner(*this)
    , m_canceller(*this)
    , m_controlling(outer ? outer : &m_inner)
{
    module_lock::lock();
}

DispatchObject::~DispatchObject()
{
    module_lock::unlock();
}

com::HRESULT DispatchObject::QueryInterface(const com::IID& iid, void** out)
{
    return m_controlling->QueryInterface(iid, out);
}

std::uint32_t DispatchObject::AddRef()
{
    return m_controlling->AddRef();
}

std::uint32_t DispatchObject::Release()
{
    return m_controlling->Release();
}

com::HRESULT DispatchObject::Inner::QueryInterface(const com::IID& iid, void** out)
{
    if (!out)
        return com::E_POINTER;
    // Answers with Inner itself, so this reference counts in m_refs even when the object is
    // aggregated.
    if (iid == com::IID_IUnknown) {
        *out = this;
        AddRef();
        return com::S_OK;
    }
    if (iid == com::IID_IDispatch || iid == m_owner.m_ownInterface) {
        // The dual interface starts with IDispatch, so both names give the same face; its AddRef
        // goes to the controlling unknown, as an aggregated object's interfaces must.
        com::IDispatch* face = &m_owner;
        *out = face;
        face->AddRef();
        return com::S_OK;
    }
    if (iid == com::IID_ICallCancel) {
        // Converted to the interface type before it becomes a void*, since the caller will read
        // the address as an ICallCancel.
        com::ICallCancel* face = &m_owner.m_canceller;
        *out = face;
        face->AddRef();
        return com::S_OK;
    }
    *out = nullptr;
    return com::E_NOINTERFACE;
}

std::uint32_t DispatchObject::Inner::AddRef()
{
    return m_owner.m_refs.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::uint32_t DispatchObject::Inner::Release()
{
    // The new count is kept in a local because this Inner is part of the owner and is gone after
    // the delete. The acquire-release order makes other threads' earlier work on the object
    // visible to the thread that deletes it.
    const std::uint32_t left = m_owner.m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
        delete &m_owner;
    return left;
}

com::HRESULT DispatchObject::Canceller::QueryInterface(const com::IID& iid, void** out)
{
    return m_owner.m_controlling->QueryInterface(iid, out);
}

std::uint32_t DispatchObject::Canceller::AddRef()
{
    return m_owner.m_controlling->AddRef();
}

std::uint32_t DispatchObject::Canceller::Release()
{
    return m_owner.m_controlling->Release();
}

com::HRESULT DispatchObject::Canceller::cancel()
{
    m_owner.m_cancel.cancel();
    return com::S_OK;
}

com::HRESULT DispatchObject::GetIDsOfNames(const std::vector<std::string>& names, std::vector<com::DISPID>& ids)
{
    ids.assign(names.size(), com::DISPID_UNKNOWN);
    if (names.empty())
        return com::E_INVALIDARG;
    // A linear search, as the table is ordered by DISPID and not by name.
    const auto entry
        = std::ranges::find_if(m_table, [&](const DispatchEntry& e) { return sameName(e.name, names.front()); });
    if (entry == m_table.end())
        return com::DISP_E_UNKNOWNNAME;
    ids.front() = entry->id;
    // With further names the member's DISPID is still filled in: two names, the first known, give
    // its DISPID, then DISPID_UNKNOWN, and the call returns DISP_E_UNKNOWNNAME.
    return names.size() == 1 ? com::S_OK : com::DISP_E_UNKNOWNNAME;
}

com::HRESULT DispatchObject::Invoke(
    com::DISPID member, std::uint16_t flags, std::vector<com::Variant>& args, com::Variant* result)
{
    // Relies on ascending DISPIDs. The search stops at the first id not below the one asked for,
    // so with rows 1 and 4 a request for 3 lands on 4; hence the equality test.
    const auto entry = std::ranges::lower_bound(m_table, member, {}, &DispatchEntry::id);
    if (entry == m_table.end() || entry->id != member)
        return com::DISP_E_MEMBERNOTFOUND;
    // The flags may carry several bits; it is enough that the one for this row's kind is among
    // them.
    const std::uint16_t offered = entry->kind == CallKind::Method ? com::DISPATCH_METHOD : com::DISPATCH_PROPERTYPUT;
    if ((flags & offered) == 0)
        return com::DISP_E_MEMBERNOTFOUND;
    // The links the member opens on this thread end their waits once a client cancels.
    const CallCancel::Scope call(m_cancel);
    // No exception may cross into the caller's code: copying an argument can run out of memory.
    try {
        return entry->invoke(*this, args, result);
    } catch (const std::bad_alloc&) {
        return com::E_OUTOFMEMORY;
    } catch (...) {
        return com::E_FAIL;
    }
}

com::HRESULT DispatchObject::putHost(const com::BSTR& Host)
{
    m_host = Host;
    return com::S_OK;
}

com::HRESULT DispatchObject::putPort(std::int32_t Port)
{
    m_port = Port;
    return com::S_OK;
}

} // namespace ombrix
