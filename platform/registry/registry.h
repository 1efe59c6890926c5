#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

namespace detail {
class Tree;
}

enum class Root {
    ClassesRoot,
    LocalMachine,
    CurrentUser
};

// The registry file: DRAVIK_REGISTRY when set, else $XDG_CONFIG_HOME/dravik/registry
// (~/.config/dravik/registry). Read anew on every call so a changed variable takes effect.
std::filesystem::path registryFile();

// Result codes keep the registry's meaning: 0 success, otherwise a failure code. InvalidName: an
// empty key name in a path ("a\\b", a leading or trailing '\'), a name over 255 bytes or with a control
// character, a path more than 512 keys deep, or an attempt to delete a whole root.
enum class Status {
    Ok = 0,
    NotFound,
    WrongType,
    IoError,
    InvalidName
};

// Hierarchical keys under three roots, each with named string and 32-bit integer values (the empty
// name is the key's default value). Key and value names compare without regard to letter case and
// keep the case they were created with. Paths use '\' between key names.
//
// Every call reads the file (served from the last parse while the file is unchanged), and every change
// writes it whole through a temporary file (mode 0600) and a rename under an exclusive lock, so two
// processes never leave a torn file. A file that can't be read or understood (or is over 16 MB, or
// nests keys deeper than a path may) reads as empty, is never overwritten (changes fail with
// IoError), and is named on standard error with the line it stopped at, once while it stays as it is.
// The empty key path names the root itself.
class Registry {
public:
    // Why the registry file can't be read or understood ("line 3: a value without '='"), so that
    // the user can be told; nullopt while it reads (a file that doesn't exist yet reads as empty).
    static std::optional<std::string> unreadableBecause();

    static Status createKey(Root root, std::string_view keyPath);
    static bool keyExists(Root root, std::string_view keyPath);
    // Removes the key with all its subkeys and values; NotFound when it doesn't exist.
    static Status deleteKeyTree(Root root, std::string_view keyPath);
    static std::vector<std::string> subKeys(Root root, std::string_view keyPath);

    // Setting a value creates its key when missing and replaces a value of either type.
    static Status setString(Root root, std::string_view keyPath, std::string_view valueName, std::string_view value);
    static Status setInt(Root root, std::string_view keyPath, std::string_view valueName, std::int32_t value);
    // nullopt when the key or value is missing or the value has the other type.
    static std::optional<std::string> getString(Root root, std::string_view keyPath, std::string_view valueName);
    static std::optional<std::int32_t> getInt(Root root, std::string_view keyPath, std::string_view valueName);
    static Status deleteValue(Root root, std::string_view keyPath, std::string_view valueName);
};

// The registry as the file held it at one moment, for a reader of several values: the file is looked
// at once for all of them rather than once per value, and they all come from the same version of it.
class Reading {
public:
    Reading();

    std::optional<std::string> getString(Root root, std::string_view keyPath, std::string_view valueName) const;
    std::optional<std::int32_t> getInt(Root root, std::string_view keyPath, std::string_view valueName) const;

private:
    std::shared_ptr<const detail::Tree> m_tree;
};

// A batch of changes applied in one read-modify-write, all or nothing (module registration uses it
// so a failure leaves nothing half-written). Changes apply in the order they were added; deleting a
// key that doesn't exist is not a failure here, so "replace whole" reads delete-then-create.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    void createKey(Root root, std::string_view keyPath);
    void deleteKeyTree(Root root, std::string_view keyPath);
    void setString(Root root, std::string_view keyPath, std::string_view valueName, std::string_view value);
    void setInt(Root root, std::string_view keyPath, std::string_view valueName, std::int32_t value);
    // The first failing change's status (nothing written), or the write's.
    Status commit();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace registry
