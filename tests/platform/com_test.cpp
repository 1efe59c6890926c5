/*
 * Tests class creation from both sources, factories registered in the process and server modules
 * named in the registry, along with the lookup of program ids and the dispatch helpers. The
 * creation tests hold a TempRegistry, add entries with registerProgId() and registerServer() where
 * they need them, and run exerciseCalc() on objects that should work. Failure tests compare exact
 * result codes, and several check that the out pointer ends up null.
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "calc_class.h"
#include "platform/com/com.h"
#include "platform/registry/registry.h"
#include "tests/support/temp_registry.h"

namespace {

using com::ComPtr;
using com::IDispatch;
using com::Variant;
using registry::Registry;
using registry::Root;

// A failed ASSERT here leaves the helper only; the calling test runs on.
void registerProgId(const std::string& progId, const com::CLSID& clsid)
{
    ASSERT_EQ(Registry::setString(Root::ClassesRoot, progId + "\\CLSID", "", clsid.toString()), registry::Status::Ok);
}

void registerServer(const com::CLSID& clsid, const std::string& path)
{
    ASSERT_EQ(Registry::setString(Root::ClassesRoot, "CLSID\\" + clsid.toString() + "\\InprocServer32", "", path),
        registry::Status::Ok);
}

// Calls member 1 (add) and the name property on a fresh calc object.
void exerciseCalc(IDispatch* d)
{
    std::vector<Variant> args{ Variant(std::int32_t{ 40 }), Variant(std::int32_t{ 2 }) };
    Variant result;
    ASSERT_EQ(com::invokeMethod(d, calc::dispidAdd, args, &result), com::S_OK);
    ASSERT_NE(result.i4(), nullptr);
    EXPECT_EQ(*result.i4(), 42);

    ASSERT_EQ(com::putProperty(d, calc::dispidName, Variant("first")), com::S_OK);
    ASSERT_EQ(com::putProperty(d, calc::dispidName, Variant("second")), com::S_OK);
    com::BSTR name;
    // The variant refers to name itself, so name has to outlive the call that fills it.
    std::vector<Variant> out{ Variant::byRef(&name) };
    ASSERT_EQ(com::invokeMethod(d, calc::dispidGetName, out), com::S_OK);
    EXPECT_EQ(name, "second");

    std::vector<Variant> none;
    EXPECT_EQ(com::invokeMethod(d, 99, none), com::DISP_E_MEMBERNOTFOUND);
}

class InProcessClass : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(com::CoRegisterClassObject(calc::clsidCalc, &m_factory, &m_cookie), com::S_OK); }
    // Revokes while m_factory still exists, as members are destroyed after TearDown(); a zero
    // cookie means that there is nothing left to revoke.
    void TearDown() override
    {
        if (m_cookie)
            com::CoRevokeClassObject(m_cookie);
    }

    testsupport::TempRegistry m_reg;
    calc::CalcFactory m_factory;
    std::uint32_t m_cookie = 0;
};

TEST_F(InProcessClass, CreatedByProgIdInAnyLetterCase)
{
    registerProgId("Dravik.Fake", calc::clsidCalc);
    for (const char* progId : { "Dravik.Fake", "dravik.fake", "DRAVIK.FAKE" }) {
        SCOPED_TRACE(progId);
        ComPtr<IDispatch> d;
        ASSERT_EQ(com::CoCreateInstance(progId, com::IID_IDispatch, d.put()), com::S_OK);
        exerciseCalc(d.get());
    }
    // One object for each spelling, so all three reached this factory.
    EXPECT_EQ(m_factory.created, 3);
}

TEST_F(InProcessClass, RegisteredClassComesBeforeTheRegistrysServer)
{
    // Even a server entry that can't be loaded doesn't matter while the class is registered here.
    registerServer(calc::clsidCalc, "/nonexistent/module.so");
    ComPtr<IDispatch> d;
    // Trying the server entry would give CO_E_DLLNOTFOUND, so S_OK with one created object shows
    // which source was used.
    ASSERT_EQ(com::CoCreateInstance(calc::clsidCalc, nullptr, com::IID_IDispatch, d.put()), com::S_OK);
    EXPECT_EQ(m_factory.created, 1);
}

TEST_F(InProcessClass, RevokedClassIsGone)
{
    ASSERT_EQ(com::CoRevokeClassObject(m_cookie), com::S_OK);
    EXPECT_EQ(com::CoRevokeClassObject(m_cookie), com::E_INVALIDARG);
    // Keeps TearDown() from revoking the same cookie again.
    m_cookie = 0;
    // A non-null start value, so that the null check below proves that the call cleared the
    // pointer.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(com::CoCreateInstance(calc::clsidCalc, nullptr, com::IID_IDispatch, &p), com::REGDB_E_CLASSNOTREG);
    EXPECT_EQ(p, nullptr);
}

TEST_F(InProcessClass, FactoryErrorsPassThrough)
{
    ComPtr<IDispatch> d;
    // Calc supports IUnknown and IDispatch, so its QueryInterface() refuses this id and the
    // factory returns that code.
    EXPECT_EQ(com::CoCreateInstance(calc::clsidCalc, nullptr, com::IID_IClassFactory, d.put()), com::E_NOINTERFACE);
    EXPECT_FALSE(d);
}

TEST(CoCreateInstance, RegistrationsFromManyThreads)
{
    testsupport::TempRegistry reg;
    std::vector<std::thread> pool;
    std::atomic<int> failures{ 0 };
    for (int t = 0; t < 4; ++t)
        pool.emplace_back([t, &failures] {
            calc::CalcFactory factory;
            com::CLSID clsid = calc::clsidCalc;
            // Each thread gets its own class id, data1 plus 1 to 4, so that no thread is served by
            // another's factory.
            clsid.data1 += static_cast<std::uint32_t>(t + 1);
            for (int round = 0; round < 50; ++round) {
                std::uint32_t cookie = 0;
                ComPtr<IDispatch> d;
                // The || chain stops at the first failure, so a round adds at most one. The object
                // in d is released at the end of the round, after the revocation, while factory
                // still lives.
                if (com::CoRegisterClassObject(clsid, &factory, &cookie) != com::S_OK
                    || com::CoCreateInstance(clsid, nullptr, com::IID_IDispatch, d.put()) != com::S_OK
                    || com::CoRevokeClassObject(cookie) != com::S_OK)
                    ++failures;
            }
        });
    for (auto& th : pool)
        th.join();
    EXPECT_EQ(failures, 0);
}

TEST(CLSIDFromProgID, UnknownOrMalformedProgIdsAreClassStringErrors)
{
    testsupport::TempRegistry reg;
    registerProgId("Good.One", calc::clsidCalc);
    ASSERT_EQ(Registry::setString(Root::ClassesRoot, "Bad.Value\\CLSID", "", "not a guid"), registry::Status::Ok);
    // An unregistered id, an empty one, and one whose CLSID value doesn't parse, then two with a
    // backslash, which are refused although Good.One itself is registered.
    for (const char* progId : { "Unknown.Class", "", "Bad.Value", "Good.One\\CLSID", "Good.One\\" }) {
        SCOPED_TRACE(progId);
        com::CLSID clsid;
        EXPECT_EQ(com::CLSIDFromProgID(progId, &clsid), com::CO_E_CLASSSTRING);
        void* p = nullptr;
        EXPECT_EQ(com::CoCreateInstance(progId, com::IID_IDispatch, &p), com::CO_E_CLASSSTRING);
        EXPECT_EQ(p, nullptr);
    }
    com::CLSID clsid;
    ASSERT_EQ(com::CLSIDFromProgID("good.ONE", &clsid), com::S_OK);
    EXPECT_EQ(clsid, calc::clsidCalc);
}

TEST(CoCreateInstance, LoadsTheServerModuleNamedInTheRegistry)
{
    testsupport::TempRegistry reg;
    registerProgId("Dravik.ModuleCalc", calc::clsidCalc);
    registerServer(calc::clsidCalc, PLATFORM_TEST_MODULE);
    // The second pass creates again after the first pass's object was released.
    for (int i = 0; i < 2; ++i) {
        ComPtr<IDispatch> d;
        ASSERT_EQ(com::CoCreateInstance("dravik.modulecalc", com::IID_IDispatch, d.put()), com::S_OK);
        exerciseCalc(d.get());
    }
}

TEST(CoCreateInstance, ServerFailuresHaveTheirOwnCodes)
{
    testsupport::TempRegistry reg;
    com::CLSID other = calc::clsidCalc;
    // Flips the low 16 bits, 0x6A1B2C3D becoming 0x6A1BD3C2, for an id that the test module
    // doesn't serve.
    other.data1 ^= 0xFFFF;
    struct Case {
        const char* module; // nullptr: no server entry at all
        const com::CLSID& clsid;
        com::HRESULT expected;
    } cases[] = {
        { nullptr, calc::clsidCalc, com::REGDB_E_CLASSNOTREG },
        { "/nonexistent/module.so", calc::clsidCalc, com::CO_E_DLLNOTFOUND },
        { PLATFORM_PLAIN_MODULE, calc::clsidCalc, com::CO_E_ERRORINDLL },
        // The module loads but doesn't serve that class.
        { PLATFORM_TEST_MODULE, other, com::CLASS_E_CLASSNOTAVAILABLE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module ? c.module : "no entry");
        // Clears the previous row's server entry, so that each row sees its own or none.
        Registry::deleteKeyTree(Root::ClassesRoot, "CLSID");
        if (c.module)
            registerServer(c.clsid, c.module);
        void* p = reinterpret_cast<void*>(1);
        EXPECT_EQ(com::CoCreateInstance(c.clsid, nullptr, com::IID_IDispatch, &p), c.expected);
        EXPECT_EQ(p, nullptr);
    }
}

TEST(Dispatch, HelpersRefuseANullObject)
{
    std::vector<Variant> args;
    EXPECT_EQ(com::invokeMethod(nullptr, 1, args), com::E_POINTER);
    EXPECT_EQ(com::putProperty(nullptr, 1, Variant("x")), com::E_POINTER);
}

} // namespace
