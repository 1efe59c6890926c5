#include "tests/support/module_in_front.h"

#include <gtest/gtest.h>

#include "platform/registry/registry.h"

namespace testsupport {

ModuleInFront::ModuleInFront(const com::CLSID& clsid, Hook hook, const std::string& progId)
    : m_progId(progId)
    , m_hook(std::move(hook))
{
    EXPECT_EQ(com::CLSIDFromProgID(m_progId.c_str(), &m_real), com::S_OK);
    m_class = std::make_unique<FakeDispatchClass>(m_progId, clsid, m_counts,
        [this](int object, com::DISPID member, std::uint16_t flags, std::vector<com::Variant>& args,
            com::Variant* result) {
            com::ComPtr<com::IDispatch> real;
            {
                // The hook and the objects are the test's: one call at a time reaches them, whichever
                // thread makes it. The real module's own call runs outside, as it may wait.
                const std::lock_guard lock(m_mutex);
                if (const std::optional<com::HRESULT> answered = m_hook(member, flags, args, result))
                    return *answered;
                com::ComPtr<com::IDispatch>& kept = m_objects[object];
                if (!kept) {
                    void* made = nullptr;
                    if (com::CoCreateInstance(m_real, nullptr, com::IID_IDispatch, &made) != com::S_OK)
                        return com::E_FAIL;
                    kept = com::ComPtr<com::IDispatch>::attach(static_cast<com::IDispatch*>(made));
                }
                real = kept;
            }
            return real->Invoke(member, flags, args, result);
        });
}

ModuleInFront::~ModuleInFront()
{
    m_class.reset();
    const std::lock_guard lock(m_mutex);
    m_objects.clear();
    registry::Registry::setString(registry::Root::ClassesRoot, m_progId + "\\CLSID", "", m_real.toString());
}

} // namespace testsupport
