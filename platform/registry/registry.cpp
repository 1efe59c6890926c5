/*
 * Serves registry reads from a shared parsed snapshot and sends changes through one rewrite of the
 * file. A read splits the path, finds the key in the snapshot and copies out what was asked for. A
 * change is first built as a function that owns its arguments; a single call applies it at once,
 * while a batch collects several and runs them in one modification. Paths are checked inside that
 * function, so a bad one shows up as a status when the change runs.
 */
#include "registry.h"

#include <cstdlib>
#include <functional>
#include <utility>

#include "registry_store.h"
#include "registry_tree.h"

namespace registry {

using detail::FileStore;
using detail::Key;
using detail::Tree;

// A variable set to an empty text counts as unset. With none of them usable the path starts at the
// working folder: ./.config/dravik/registry.
std::filesystem::path registryFile()
{
    if (const char* p = std::getenv("DRAVIK_REGISTRY"); p && *p)
        return p;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        return std::filesystem::path(x) / "dravik" / "registry";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "dravik" / "registry";
}

namespace {

using Change = std::function<Status(Tree&)>;
using Data = std::variant<std::string, std::int32_t>;

// Calls read with the key (nullptr when missing) while the snapshot it lives in is held.
template <typename Read> auto withKey(Root root, std::string_view keyPath, Read read)
{
    // A path that can't be split never touches the file and reads like a missing key, so readers
    // get no InvalidName.
    auto parts = detail::splitKeyPath(keyPath);
    std::shared_ptr<const Tree> tree = parts ? FileStore::read(registryFile()) : nullptr;
    // The snapshot may go once this returns, so read must return data of its own, not a pointer or
    // view into the key.
    return read(tree ? tree->find(root, *parts) : nullptr);
}

template <typename T> std::optional<T> valueOf(const Key* k, std::string_view valueName)
{
    const detail::Value* v = k ? k->findValue(valueName) : nullptr;
    // get_if gives null for the other type, so a wrong type and a missing value look the same to
    // the caller.
    const T* data = v ? std::get_if<T>(&v->data) : nullptr;
    return data ? std::optional<T>(*data) : std::nullopt;
}

template <typename T> std::optional<T> getValue(Root root, std::string_view keyPath, std::string_view valueName)
{
    return withKey(root, keyPath, [&](const Key* k) { return valueOf<T>(k, valueName); });
}

template <typename T>
std::optional<T> readingValue(
    const std::shared_ptr<const Tree>& tree, Root root, std::string_view keyPath, std::string_view valueName)
{
    auto parts = detail::splitKeyPath(keyPath);
    return valueOf<T>(tree && parts ? tree->find(root, *parts) : nullptr, valueName);
}

// Each change is a function on the tree so a single call and a batch share the same rules.
Change createKeyChange(Root root, std::string keyPath)
{
    // The path is kept as a string because a batch runs this later, when the caller's view may no
    // longer be valid.
    return [root, keyPath = std::move(keyPath)](Tree& t) {
        auto parts = detail::splitKeyPath(keyPath);
        if (!parts)
            return Status::InvalidName;
        t.findOrCreate(root, *parts);
        return Status::Ok;
    };
}

Change deleteKeyTreeChange(Root root, std::string keyPath, bool missingIsError)
{
    return [root, keyPath = std::move(keyPath), missingIsError](Tree& t) {
        auto parts = detail::splitKeyPath(keyPath);
        // A whole root is never removed: an empty path is far more likely a slip than a wish.
        if (!parts || parts->empty())
            return Status::InvalidName;
        // For a\b\c this holds a and b, and the last part, c, is what gets removed; for the single
        // name a it is empty, which names the root itself.
        std::vector<std::string_view> parentPath(parts->begin(), parts->end() - 1);
        Key* parent = t.find(root, parentPath);
        bool removed = parent && parent->removeSubkey(parts->back());
        // A missing parent counts as a missing key, so in a batch, which passes false, deleting
        // x\y is Ok even when x doesn't exist.
        return (removed || !missingIsError) ? Status::Ok : Status::NotFound;
    };
}

Change setValueChange(Root root, std::string keyPath, std::string valueName, Data data)
{
    return [root, keyPath = std::move(keyPath), valueName = std::move(valueName), data = std::move(data)](Tree& t) {
        auto parts = detail::splitKeyPath(keyPath);
        if (!parts)
            return Status::InvalidName;
        // Captured data is const here, so it is copied into the tree and the same change can run
        // again.
        t.findOrCreate(root, *parts).setValue(valueName, data);
        return Status::Ok;
    };
}

Change deleteValueChange(Root root, std::string keyPath, std::string valueName)
{
    return [root, keyPath = std::move(keyPath), valueName = std::move(valueName)](Tree& t) {
        auto parts = detail::splitKeyPath(keyPath);
        if (!parts)
            return Status::InvalidName;
        Key* k = t.find(root, *parts);
        return (k && k->removeValue(valueName)) ? Status::Ok : Status::NotFound;
    };
}

Status apply(const Change& change)
{
    return FileStore::modify(registryFile(), change);
}

} // namespace

Status Registry::createKey(Root root, std::string_view keyPath)
{
    return apply(createKeyChange(root, std::string(keyPath)));
}

bool Registry::keyExists(Root root, std::string_view keyPath)
{
    return withKey(root, keyPath, [](const Key* k) { return k != nullptr; });
}

Status Registry::deleteKeyTree(Root root, std::string_view keyPath)
{
    return apply(deleteKeyTreeChange(root, std::string(keyPath), true));
}

std::vector<std::string> Registry::subKeys(Root root, std::string_view keyPath)
{
    return withKey(root, keyPath, [](const Key* k) {
        std::vector<std::string> names;
        if (k)
            for (const Key& sub : k->subkeys)
                names.push_back(sub.name);
        return names;
    });
}

Status Registry::setString(Root root, std::string_view keyPath, std::string_view valueName, std::string_view value)
{
    return apply(setValueChange(root, std::string(keyPath), std::string(valueName), std::string(value)));
}

Status Registry::setInt(Root root, std::string_view keyPath, std::string_view valueName, std::int32_t value)
{
    return apply(setValueChange(root, std::string(keyPath), std::string(valueName), value));
}

std::optional<std::string> Registry::unreadableBecause()
{
    return FileStore::refusedBecause(registryFile());
}

std::optional<std::string> Registry::getString(Root root, std::string_view keyPath, std::string_view valueName)
{
    return getValue<std::string>(root, keyPath, valueName);
}

std::optional<std::int32_t> Registry::getInt(Root root, std::string_view keyPath, std::string_view valueName)
{
    return getValue<std::int32_t>(root, keyPath, valueName);
}

Status Registry::deleteValue(Root root, std::string_view keyPath, std::string_view valueName)
{
    return apply(deleteValueChange(root, std::string(keyPath), std::string(valueName)));
}

// The file is looked at here only; both getters then search the held snapshot, so a later change
// needs a new Reading to be seen.
Reading::Reading()
    : m_tree(FileStore::read(registryFile()))
{
}

std::optional<std::string> Reading::getString(Root root, std::string_view keyPath, std::string_view valueName) const
{
    return readingValue<std::string>(m_tree, root, keyPath, valueName);
}

std::optional<std::int32_t> Reading::getInt(Root root, std::string_view keyPath, std::string_view valueName) const
{
    return readingValue<std::int32_t>(m_tree, root, keyPath, valueName);
}

struct Batch::Impl {
    std::vector<Change> changes;
};

Batch::Batch()
    : m_impl(std::make_unique<Impl>())
{
}
// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
Batch::~Batch() = default;

void Batch::createKey(Root root, std::string_view keyPath)
{
    // Only queued: a malformed path is not noticed until commit, which then returns InvalidName.
    m_impl->changes.push_back(createKeyChange(root, std::string(keyPath)));
}

void Batch::deleteKeyTree(Root root, std::string_view keyPath)
{
    m_impl->changes.push_back(deleteKeyTreeChange(root, std::string(keyPath), false));
}

void Batch::setString(Root root, std::string_view keyPath, std::string_view valueName, std::string_view value)
{
    m_impl->changes.push_back(setValueChange(root, std::string(keyPath), std::string(valueName), std::string(value)));
}

void Batch::setInt(Root root, std::string_view keyPath, std::string_view valueName, std::int32_t value)
{
    m_impl->changes.push_back(setValueChange(root, std::string(keyPath), std::string(valueName), value));
}

Status Batch::commit()
{
    return apply([this](Tree& t) {
        // Each change sees what the ones before it did, so deleting a key and then creating it
        // leaves it empty. The first failure stops the loop and its status goes back to
        // FileStore::modify. The list is not cleared: a second commit runs the same changes again.
        for (const Change& change : m_impl->changes)
            if (Status s = change(t); s != Status::Ok)
                return s;
        return Status::Ok;
    });
}

} // namespace registry
