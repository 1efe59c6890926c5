#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "dispatch_table.h"
#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/interfaces.h"
#include "platform/com/variant.h"
#include "wire/call_cancel.h"

namespace ombrix {

// What the three classes share: reference counting (delegated to an outer object when aggregated),
// QueryInterface for IUnknown, IDispatch, the class's own interface and ICallCancel, dispatch through
// the class's member table, the server's host and port, and the cancel that ends the object's calls.
class DispatchObject : public com::IDispatch {
public:
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    com::HRESULT QueryInterface(const com::IID& iid, void** out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    // Names compare without regard to letter case. Only member names are known: further names
    // (parameter names) give DISP_E_UNKNOWNNAME.
    com::HRESULT GetIDsOfNames(const std::vector<std::string>& names, std::vector<com::DISPID>& ids) override;
    // DISP_E_MEMBERNOTFOUND for an unassigned DISPID or a kind of call the member doesn't offer.
    com::HRESULT Invoke(
        com::DISPID member, std::uint16_t flags, std::vector<com::Variant>& args, com::Variant* result) override;

    // The object's own identity: what the class factory hands to an aggregating outer object.
    com::IUnknown* nonDelegatingUnknown() { return &m_inner; }

    // The write-only properties; each class binds them at its own DISPIDs.
    com::HRESULT putHost(const com::BSTR& Host);
    com::HRESULT putPort(std::int32_t Port);

    // What a method connects to. There is no COM get: members and tests read them here.
    const com::BSTR& host() const { return m_host; }
    std::int32_t port() const { return m_port; }

protected:
    // ownInterface must outlive the object (the classes pass their constant identifiers).
    DispatchObject(const com::IID& ownInterface, DispatchTable table, com::IUnknown* outer);
    virtual ~DispatchObject();

private:
    // The non-delegating IUnknown: the reference count and interface list of this object itself.
    class Inner final : public com::IUnknown {
    public:
        explicit Inner(DispatchObject& owner)
            : m_owner(owner)
        {
        }
        com::HRESULT QueryInterface(const com::IID& iid, void** out) override;
        std::uint32_t AddRef() override;
        std::uint32_t Release() override;

    private:
        DispatchObject& m_owner;
    };

    const com::IID& m_ownInterface;
    DispatchTable m_table;
    // ICallCancel: a client thread that stops waiting cancels the call another thread runs here.
    class Canceller final : public com::ICallCancel {
    public:
        explicit Canceller(DispatchObject& owner)
            : m_owner(owner)
        {
        }
        com::HRESULT QueryInterface(const com::IID& iid, void** out) override;
        std::uint32_t AddRef() override;
        std::uint32_t Release() override;
        com::HRESULT cancel() override;

    private:
        DispatchObject& m_owner;
    };

    Inner m_inner;
    Canceller m_canceller;
    com::IUnknown* m_controlling; // the outer object when aggregated, else inner_
    std::atomic<std::uint32_t> m_refs{ 0 };
    com::BSTR m_host;
    std::int32_t m_port = 0; // the class sets no port of its own; 0 until one is put
    CallCancel m_cancel; // watched by the links of every call, from Invoke to its return
};

} // namespace ombrix
