/*
 * Registers and unregisters the module's COM classes and type library under HKEY_CLASSES_ROOT.
 * Both entry points queue their changes in a registry batch, class by class and then the type
 * library, and commit turns the batch's outcome into an HRESULT. The key helpers build the paths
 * for both directions, so a changed path must still match what earlier registrations wrote, or
 * unregistering will miss it.
 */
#include "registration.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "module_identity.h"
#include "platform/registry/registry.h"

namespace ombrix::registration {

namespace {

constexpr auto kRoot = registry::Root::ClassesRoot;

std::string join(std::string_view a, std::string_view b)
{
    return std::string(a) + '\\' + std::string(b);
}

std::string classKey(const identity::ClassIdentity& c)
{
    return join("CLSID", c.clsid.toString());
}

std::string typeLibKey()
{
    return join("TypeLib", identity::kLibId.toString());
}

std::string typeLibVersionKey()
{
    return join(typeLibKey(), identity::kTypeLibVersion);
}

// The type library's locale as its registration names it, in hex ("409").
std::string localeKeyName()
{
    // Hex digits without prefix or leading zeros: locale 1033 gives "409". A 32-bit value needs at
    // most 8 digits and the terminator, so 16 bytes suffice.
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(identity::kTypeLibLocale));
    return text;
}

void registerClass(registry::Batch& batch, const identity::ClassIdentity& c, std::string_view modulePath)
{
    const std::string clsid = c.clsid.toString();

    // An empty value name stands for the key's default value, which is where COM looks for these
    // entries.
    batch.setString(kRoot, c.progId, "", c.description);
    batch.setString(kRoot, join(c.progId, "CLSID"), "", clsid);

    batch.setString(kRoot, c.versionIndependentProgId, "", c.description);
    batch.setString(kRoot, join(c.versionIndependentProgId, "CLSID"), "", clsid);
    batch.setString(kRoot, join(c.versionIndependentProgId, "CurVer"), "", c.progId);

    // The class key is replaced whole, so nothing of an older registration lingers in it.
    const std::string key = classKey(c);
    // Has to be queued ahead of the writes below, which fill the same key again.
    batch.deleteKeyTree(kRoot, key);
    batch.setString(kRoot, key, "", c.description);
    batch.setString(kRoot, join(key, "ProgID"), "", c.progId);
    batch.setString(kRoot, join(key, "VersionIndependentProgID"), "", c.versionIndependentProgId);
    batch.createKey(kRoot, join(key, "Programmable"));
    batch.setString(kRoot, join(key, "InprocServer32"), "", modulePath);
    batch.setString(kRoot, join(key, "InprocServer32"), "ThreadingModel", "Apartment");
    batch.setString(kRoot, join(key, "TypeLib"), "", identity::kLibId.toString());
}

void registerTypeLib(registry::Batch& batch, std::string_view modulePath)
{
    const std::string version = typeLibVersionKey();
    // Replaces only this version's key; other versions of the library beside it stay registered.
    batch.deleteKeyTree(kRoot, version);
    batch.setString(kRoot, version, "", identity::kTypeLibHelpString);
    batch.setString(kRoot, join(join(version, localeKeyName()), "win32"), "", modulePath);
    batch.setString(kRoot, join(version, "FLAGS"), "", "0");
    batch.setString(kRoot, join(version, "HELPDIR"), "", std::filesystem::path(modulePath).parent_path().string());
}

// Any failure of the batch is reported as the same code, so callers can't tell the causes apart.
com::HRESULT commit(registry::Batch& batch)
{
    return batch.commit() == registry::Status::Ok ? com::S_OK : com::REGDB_E_WRITEREGDB;
}

} // namespace

com::HRESULT registerServer(std::string_view modulePath)
{
    registry::Batch batch;
    batch.createKey(kRoot, "CLSID");
    for (const identity::ClassIdentity& c : identity::kClasses)
        registerClass(batch, c, modulePath);
    registerTypeLib(batch, modulePath);
    return commit(batch);
}

com::HRESULT unregisterServer()
{
    registry::Batch batch;
    for (const identity::ClassIdentity& c : identity::kClasses) {
        batch.deleteKeyTree(kRoot, c.progId);
        batch.deleteKeyTree(kRoot, c.versionIndependentProgId);
        batch.deleteKeyTree(kRoot, classKey(c));
    }
    batch.deleteKeyTree(kRoot, typeLibVersionKey());
    // The library's key goes too unless another version of it is registered.
    const auto versions = registry::Registry::subKeys(kRoot, typeLibKey());
    // The deletion above is only queued, so this version can still appear in the list. That is why
    // the names are compared instead of testing the list for emptiness. With no versions listed,
    // the library's key is deleted as well.
    const bool otherVersions
        = std::ranges::any_of(versions, [](const std::string& v) { return v != identity::kTypeLibVersion; });
    if (!otherVersions)
        batch.deleteKeyTree(kRoot, typeLibKey());
    return commit(batch);
}

} // namespace ombrix::registration
