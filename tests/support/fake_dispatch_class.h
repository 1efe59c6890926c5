#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/com.h"

namespace testsupport {

// A fake class put behind a ProgID in the current (temporary) registry: the objects it creates hand
// every Invoke to a handler, so a test fake only says what the members do, not how COM objects are
// counted, created and registered. Registered on construction, revoked on destruction; the registry
// it writes into must outlive it.
class FakeDispatchClass {
public:
    // Objects created and still alive; several classes may share one count, so object numbers run
    // across all of them in the order the objects were created.
    // Objects may be made and released on any thread, as a server call aside from the program's own makes them.
    struct Counts {
        std::atomic<int> created{ 0 };
        std::atomic<int> alive{ 0 };
    };

    // object: 1 for the first object created under the shared count, 2 for the next...
    using Handler = std::function<com::HRESULT(
        int object, com::DISPID member, std::uint16_t flags, std::vector<com::Variant>& args, com::Variant* result)>;

    FakeDispatchClass(const std::string& progId, const com::CLSID& clsid, Counts& counts, Handler handler);
    ~FakeDispatchClass();
    FakeDispatchClass(const FakeDispatchClass&) = delete;
    FakeDispatchClass& operator=(const FakeDispatchClass&) = delete;

private:
    class Object;
    class Factory;

    std::unique_ptr<Factory> m_factory;
    std::uint32_t m_cookie = 0;
};

} // namespace testsupport
