/*
 * Checks when the module says it can be unloaded, and which interfaces its factories and objects
 * give out. The count behind canUnloadNow belongs to the one module loaded for the whole program,
 * so a reference or lock left by one test would upset the next. Tests therefore release their
 * pointers by reset or at the end of the scope, and read canUnloadNow between the steps.
 */
#include <atomic>
#include <cstdint>

#include <gtest/gtest.h>

#include "module_fixture.h"
#include "platform/com/com.h"
#include "serverapi/module_identity.h"

namespace {

using moduletest::RegisteredModule;
namespace id = ombrix::identity;

// An outer object for aggregation: counts the references the inner object passes on to it.
class CountingOuter final : public com::IUnknown {
public:
    com::HRESULT QueryInterface(const com::IID&, void** out) override
    {
        *out = nullptr;
        return com::E_NOINTERFACE;
    }
    // Release only counts and deletes nothing, since the test keeps this object on its stack.
    std::uint32_t AddRef() override { return ++refs; }
    std::uint32_t Release() override { return --refs; }

    // Starts at 1 for the test's own reference, so 2 means the inner object has passed on one.
    std::uint32_t refs = 1;
};

class Lifetime : public RegisteredModule {
protected:
    // Asks the export directly, without the registry. On failure the pointer comes back empty,
    // which callers check before use.
    com::ComPtr<com::IClassFactory> factory(const com::CLSID& clsid)
    {
        com::ComPtr<com::IClassFactory> f;
        EXPECT_EQ(m_module.getClassObject(&clsid, &com::IID_IClassFactory, f.put()), com::S_OK);
        return f;
    }
};

TEST_F(Lifetime, ModuleCanUnloadOnlyWhileNoObjectLives)
{
    // Nothing may be alive at the start, or the S_OK expected at the end of each pass could not be
    // reached.
    ASSERT_EQ(m_module.canUnloadNow(), com::S_OK);
    // Two objects, one per form of the ProgID, show that objects are counted: after the first is
    // released the answer must still be S_FALSE, and only the second release brings S_OK.
    for (const id::ClassIdentity& c : id::kClasses) {
        auto first = create(c.progId);
        auto second = create(c.versionIndependentProgId);
        ASSERT_TRUE(first && second) << c.progId;
        EXPECT_EQ(m_module.canUnloadNow(), com::S_FALSE) << c.progId;
        first.reset();
        EXPECT_EQ(m_module.canUnloadNow(), com::S_FALSE) << c.progId;
        second.reset();
        EXPECT_EQ(m_module.canUnloadNow(), com::S_OK) << c.progId;
    }
}

TEST_F(Lifetime, ALockedFactoryKeepsTheModule)
{
    auto f = factory(id::kClsidOmbrix7);
    ASSERT_TRUE(f);
    EXPECT_EQ(m_module.canUnloadNow(), com::S_OK); // holding the factory alone is no lock
    ASSERT_EQ(f->LockServer(true), com::S_OK);
    EXPECT_EQ(m_module.canUnloadNow(), com::S_FALSE);
    // Each lock needs its unlock; without this one the module would stay locked for the tests that
    // follow.
    ASSERT_EQ(f->LockServer(false), com::S_OK);
    EXPECT_EQ(m_module.canUnloadNow(), com::S_OK);
}

TEST_F(Lifetime, OnlyTheThreeClassesHaveFactories)
{
    const com::CLSID other{ 0x12345678, 0x1234, 0x1234, { 1, 2, 3, 4, 5, 6, 7, 8 } };
    // Starts as a non-null value, so the null check below proves that the refused call cleared it.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(m_module.getClassObject(&other, &com::IID_IClassFactory, &out), com::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
    // A class's own interface id names no class.
    EXPECT_EQ(
        m_module.getClassObject(&id::kIidIOmbrix7, &com::IID_IClassFactory, &out), com::CLASS_E_CLASSNOTAVAILABLE);
}

TEST_F(Lifetime, ObjectsAnswerTheirOwnInterfacesOnly)
{
    for (const id::ClassIdentity& c : id::kClasses) {
        auto object = create(c.progId);
        ASSERT_TRUE(object);
        for (const com::IID* iid : { &com::IID_IUnknown, &com::IID_IDispatch, &c.iid, &com::IID_ICallCancel }) {
            com::ComPtr<com::IUnknown> face;
            EXPECT_EQ(object->QueryInterface(*iid, face.put()), com::S_OK) << c.className;
        }
        for (const id::ClassIdentity& other : id::kClasses) {
            // Both loops refer to elements of the same array, so comparing addresses is enough to
            // skip the class itself.
            if (&other == &c)
                continue;
            com::ComPtr<com::IUnknown> face;
            EXPECT_EQ(object->QueryInterface(other.iid, face.put()), com::E_NOINTERFACE) << c.className;
            EXPECT_FALSE(face);
        }
        com::ComPtr<com::IUnknown> face;
        // IClassFactory belongs to the factory; an object made by it must not answer to it.
        EXPECT_EQ(object->QueryInterface(com::IID_IClassFactory, face.put()), com::E_NOINTERFACE);
    }
}

// COM lets an outer object ask for nothing but IUnknown at creation, because it needs the inner
// object's own IUnknown to control its lifetime. Each class must refuse IDispatch and leave no
// object behind, then succeed with IUnknown.
TEST_F(Lifetime, AnAggregatedObjectIsCreatedOnlyAsIUnknown)
{
    CountingOuter outer;
    for (const id::ClassIdentity& c : id::kClasses) {
        auto f = factory(c.clsid);
        ASSERT_TRUE(f);
        com::ComPtr<com::IDispatch> refused;
        EXPECT_EQ(f->CreateInstance(&outer, com::IID_IDispatch, refused.put()), com::CLASS_E_NOAGGREGATION);
        EXPECT_FALSE(refused);
        EXPECT_EQ(m_module.canUnloadNow(), com::S_OK) << "nothing was left alive";

        com::ComPtr<com::IUnknown> inner;
        ASSERT_EQ(f->CreateInstance(&outer, com::IID_IUnknown, inner.put()), com::S_OK);
        EXPECT_EQ(m_module.canUnloadNow(), com::S_FALSE);

        // The inner object's interfaces count their references on the outer object.
        com::ComPtr<com::IDispatch> dispatch;
        // The inner IUnknown keeps its own count, so outer.refs is still 1 before this line and
        // the new IDispatch raises it to 2.
        ASSERT_EQ(inner->QueryInterface(com::IID_IDispatch, dispatch.put()), com::S_OK);
        EXPECT_EQ(outer.refs, 2u);
        // dispatch has to go before inner: its reference counts on the outer object and does not
        // keep the inner one alive, so after inner.reset() it would point into a destroyed object.
        dispatch.reset();
        EXPECT_EQ(outer.refs, 1u);

        inner.reset();
        EXPECT_EQ(m_module.canUnloadNow(), com::S_OK);
    }
    // The same refusal must come through when COM creates the object from the registry.
    com::ComPtr<com::IDispatch> viaCom;
    EXPECT_EQ(
        com::CoCreateInstance(id::kClsidOmbrix7, &outer, com::IID_IDispatch, viaCom.put()), com::CLASS_E_NOAGGREGATION);
}

} // namespace
