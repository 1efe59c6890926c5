/*
 * Checks what the module writes to the registry when it registers and what it takes away when it
 * unregisters. The fixture hands each test a module that is already registered, so most tests only
 * read keys back and compare them with the identity table; one compares against literal names
 * instead. Others plant foreign or stale keys first and then register or unregister again. The
 * last test works without the fixture, on a registry file that cannot be parsed, and expects an
 * error and an unchanged file size.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "module_fixture.h"
#include "platform/com/com.h"
#include "platform/registry/registry.h"
#include "serverapi/module_identity.h"

namespace {

using moduletest::RegisteredModule;
using registry::Registry;
using registry::Root;
namespace id = ombrix::identity;

constexpr auto kRoot = Root::ClassesRoot;

std::string classKey(const id::ClassIdentity& c)
{
    return "CLSID\\" + c.clsid.toString();
}

// The lambda takes its character as unsigned char because toupper and tolower are undefined for
// negative values, which a plain char above 0x7F can be.
std::string transformed(std::string_view text, int (*f)(int))
{
    std::string out(text);
    std::ranges::transform(out, out.begin(), [f](unsigned char ch) { return static_cast<char>(f(ch)); });
    return out;
}

// Only S_OK counts as resolved. The id behind clsid is meaningful only when this returns true.
bool resolves(std::string_view progId, com::CLSID* clsid)
{
    return com::CLSIDFromProgID(progId, clsid) == com::S_OK;
}

using Registration = RegisteredModule;

TEST_F(Registration, EverySixProgIdsResolveToTheirClassInAnyLetterCase)
{
    for (const id::ClassIdentity& c : id::kClasses) {
        for (std::string_view progId : { c.progId, c.versionIndependentProgId }) {
            for (const std::string& spelling :
                { std::string(progId), transformed(progId, ::toupper), transformed(progId, ::tolower) }) {
                // Declared inside the loop, so an id found for one spelling cannot stand in for
                // the next.
                com::CLSID clsid;
                ASSERT_TRUE(resolves(spelling, &clsid)) << spelling;
                EXPECT_EQ(clsid, c.clsid) << spelling;
            }
        }
        // The version-independent name leads to the current versioned one through CurVer, and both
        // names carry the same description.
        EXPECT_EQ(Registry::getString(kRoot, std::string(c.versionIndependentProgId) + "\\CurVer", ""),
            std::string(c.progId));
        EXPECT_EQ(Registry::getString(kRoot, c.progId, ""), std::string(c.description));
        EXPECT_EQ(Registry::getString(kRoot, c.versionIndependentProgId, ""), std::string(c.description));
    }
}

TEST_F(Registration, ProgIdsTheProgramUsesNameTheirClasses)
{
    // Written out as literals and not taken from the identity table, so a change to that table
    // that would cut off existing callers fails here. The third spelling resolves only if letter
    // case is ignored.
    const std::pair<const char*, const com::CLSID*> uses[] = {
        { "Velmora.Ombrix.1", &id::kClsidOmbrix7 }, // checked at start-up
        { "Velmora.Ombrix", &id::kClsidOmbrix7 }, // every server call
        { "Velmoraombrix.quorvex2", &id::kClsidQuorvex2 }, // as the program spells it
    };
    for (const auto& [progId, clsid] : uses) {
        com::CLSID found;
        ASSERT_TRUE(resolves(progId, &found)) << progId;
        EXPECT_EQ(found, *clsid) << progId;
    }
}

TEST_F(Registration, ClassKeyNamesTheModuleItsThreadingModelAndTypeLibrary)
{
    for (const id::ClassIdentity& c : id::kClasses) {
        const std::string key = classKey(c);
        SCOPED_TRACE(key);
        EXPECT_EQ(Registry::getString(kRoot, key, ""), std::string(c.description));
        EXPECT_EQ(Registry::getString(kRoot, key + "\\ProgID", ""), std::string(c.progId));
        EXPECT_EQ(Registry::getString(kRoot, key + "\\VersionIndependentProgID", ""),
            std::string(c.versionIndependentProgId));
        EXPECT_TRUE(Registry::keyExists(kRoot, key + "\\Programmable"));
        EXPECT_EQ(Registry::getString(kRoot, key + "\\InprocServer32", "ThreadingModel"), "Apartment");
        EXPECT_EQ(Registry::getString(kRoot, key + "\\TypeLib", ""), id::kLibId.toString());

        const auto path = Registry::getString(kRoot, key + "\\InprocServer32", "");
        // Guards the dereferences below, as the value may be absent.
        ASSERT_TRUE(path);
        // Checked apart from the next line, because equivalent() would also accept a relative path
        // that happens to lead to the module from the current directory.
        EXPECT_TRUE(std::filesystem::path(*path).is_absolute()) << *path;
        // Compares the files themselves and not the spelling of their paths, so a path through a
        // symbolic link still matches. It throws if neither path exists.
        EXPECT_TRUE(std::filesystem::equivalent(*path, VELMORA_OMBRIX_PATH)) << *path;
    }

    const std::string lib = "TypeLib\\" + id::kLibId.toString() + "\\1.0";
    EXPECT_EQ(Registry::getString(kRoot, lib, ""), "VelmoraOmbrix 1.0 Type Library");
    const auto libPath = Registry::getString(kRoot, lib + "\\409\\win32", "");
    ASSERT_TRUE(libPath);
    // The type library is registered under the module's own path, the same file as the in-process
    // server.
    EXPECT_TRUE(std::filesystem::equivalent(*libPath, VELMORA_OMBRIX_PATH));
}

TEST_F(Registration, RegisteringAgainReplacesTheClassKeyWhole)
{
    const std::string key = classKey(id::kOmbrix7);
    // Two kinds of leftovers: a subkey that registration does not write and a path that it does.
    // Overwriting values would repair the second but leave LocalServer32 behind, so the key has to
    // be removed before it is written anew.
    ASSERT_EQ(Registry::setString(kRoot, key + "\\LocalServer32", "", "/old/server"), registry::Status::Ok);
    ASSERT_EQ(Registry::setString(kRoot, key + "\\InprocServer32", "", "/old/module.so"), registry::Status::Ok);

    ASSERT_EQ(m_module.registerServer(), com::S_OK);

    EXPECT_FALSE(Registry::keyExists(kRoot, key + "\\LocalServer32"));
    const auto path = Registry::getString(kRoot, key + "\\InprocServer32", "");
    ASSERT_TRUE(path);
    EXPECT_TRUE(std::filesystem::equivalent(*path, VELMORA_OMBRIX_PATH));
}

TEST_F(Registration, UnregisterRemovesClassesAndProgIdsButKeepsTheClsidKey)
{
    // A class that belongs to someone else. It shows that unregistering deletes the module's own
    // class keys one by one and not the CLSID key they share with it.
    const std::string otherClass = "CLSID\\{00000000-0000-0000-0000-0000000000AB}";
    ASSERT_EQ(Registry::setString(kRoot, otherClass, "", "someone else's"), registry::Status::Ok);

    ASSERT_EQ(m_module.unregisterServer(), com::S_OK);

    for (const id::ClassIdentity& c : id::kClasses) {
        com::CLSID clsid;
        EXPECT_FALSE(resolves(c.progId, &clsid)) << c.progId;
        EXPECT_FALSE(resolves(c.versionIndependentProgId, &clsid)) << c.versionIndependentProgId;
        EXPECT_FALSE(Registry::keyExists(kRoot, c.progId));
        EXPECT_FALSE(Registry::keyExists(kRoot, c.versionIndependentProgId));
        EXPECT_FALSE(Registry::keyExists(kRoot, classKey(c)));
    }
    EXPECT_TRUE(Registry::keyExists(kRoot, "CLSID"));
    EXPECT_TRUE(Registry::keyExists(kRoot, otherClass));
    EXPECT_FALSE(Registry::keyExists(kRoot, "TypeLib\\" + id::kLibId.toString()));

    com::ComPtr<com::IDispatch> object;
    // With the name gone, creation already fails at turning it into a class id, hence the
    // class-string error and not one about an unregistered class.
    EXPECT_EQ(com::CoCreateInstance("Velmora.Ombrix", com::IID_IDispatch, object.put()), com::CO_E_CLASSSTRING);

    // Nothing left to remove is no failure.
    EXPECT_EQ(m_module.unregisterServer(), com::S_OK);
}

// Uses TEST without the fixture, because registration has to meet the broken registry file first.
TEST(RegistrationFailure, AnUnwritableRegistryIsReportedAndLeftAsItWas)
{
    testsupport::TempRegistry reg;
    {
        // The inner block closes the stream, so the whole text is in the file before its size is
        // taken.
        std::ofstream garbage(reg.file(), std::ios::binary);
        garbage << "this is not a registry file\n";
    }
    const auto before = std::filesystem::file_size(reg.file());

    EXPECT_EQ(moduletest::LoadedModule::instance().registerServer(), com::REGDB_E_WRITEREGDB);

    EXPECT_EQ(std::filesystem::file_size(reg.file()), before);
    com::CLSID clsid;
    EXPECT_FALSE(resolves("Velmora.Ombrix", &clsid));
}

} // namespace
