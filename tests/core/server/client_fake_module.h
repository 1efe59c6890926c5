#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/com.h"
#include "serverapi/wire/result_codes.h"
#include "tests/support/fake_dispatch_class.h"
#include "tests/support/temp_registry.h"

namespace testsupport {

// Fake classes put behind the module's ProgIDs in a temporary registry: every object they create
// records each invocation (object, DISPID, kind of call, arguments) and answers from a script, so
// tests see exactly what the program asks of the module without a module or a server.
class FakeModule {
public:
    enum class Class {
        Ombrix7,
        Quorvex2,
        Pallido
    };

    struct Invocation {
        Class cls;
        int object; // 1 for the first object created, 2 for the next...
        com::DISPID dispid;
        std::uint16_t flags; // DISPATCH_METHOD or DISPATCH_PROPERTYPUT
        std::string args; // rendered as render() does
    };

    // What a member does when invoked: fill out-arguments, then answer with retval (written into
    // the result when the caller asked for one) or fail with hr.
    struct Behavior {
        std::int32_t retval = ombrix::kServerOk;
        std::function<void(std::vector<com::Variant>& args)> fill;
        com::HRESULT hr = com::S_OK;
    };

    // Registers the fake classes under "Velmora.Ombrix", "VelmoraOmbrix.Quorvex2" and
    // "VelmoraOmbrix.Pallido" in a fresh temporary registry; every member answers kServerOk until scripted.
    FakeModule();
    ~FakeModule();
    FakeModule(const FakeModule&) = delete;
    FakeModule& operator=(const FakeModule&) = delete;

    void on(Class cls, com::DISPID dispid, Behavior behavior)
    {
        const std::lock_guard lock(m_mutex);
        m_behaviors[{ cls, dispid }] = std::move(behavior);
    }
    void returns(Class cls, com::DISPID dispid, std::int32_t retval)
    {
        on(cls, dispid, Behavior{ retval, {}, com::S_OK });
    }

    const std::vector<Invocation>& invocations() const { return m_invocations; }
    // The method invocations only (no property puts).
    std::vector<Invocation> methods() const;
    int objectsCreated() const { return m_counts.created; }
    int objectsAlive() const { return m_counts.alive; }
    void clearLog()
    {
        const std::lock_guard lock(m_mutex);
        m_invocations.clear();
    }

    // "s:text", "i4:7", "i2:7", "r8:1.5", "a1[n]" (byte array), "as[n]" (text array), "empty", and
    // the by-reference forms "&i4:0", "&s:text", "&v(a1[0])"; arguments joined by ", ".
    static std::string render(const std::vector<com::Variant>& args);

private:
    com::HRESULT invoke(Class cls, int object, com::DISPID dispid, std::uint16_t flags, std::vector<com::Variant>& args,
        com::Variant* result);

    // Keeps the update lock as a server does, for a GetLockStatus left unscripted.
    void keepLock(com::DISPID dispid, bool unscripted, std::int32_t retval, std::vector<com::Variant>& args);
    static constexpr std::int32_t kLockMoment = 1'700'000'000;

    TempRegistry m_registry;
    // Members are invoked on the program's threads, a read aside from the load's own among them; the log
    // and the script are read whole only once those calls are over.
    mutable std::mutex m_mutex;
    std::optional<com::BSTR> m_lockHolder;
    std::map<std::pair<Class, com::DISPID>, Behavior> m_behaviors;
    std::vector<Invocation> m_invocations;
    FakeDispatchClass::Counts m_counts;
    // Last, so the classes are revoked before what their objects report into goes away.
    std::vector<std::unique_ptr<FakeDispatchClass>> m_classes;
};

} // namespace testsupport
