#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "registry.h"

namespace registry::detail {

// Names compare without regard to ASCII letter case; bytes of multi-byte UTF-8 sequences compare as they are.
std::string foldCase(std::string_view name);

// The limits Windows puts on a key: a name's length and how deep a path goes. A longer name or a
// deeper path is a caller's mistake or a damaged file, never data.
inline constexpr std::size_t maxKeyNameLength = 255;
inline constexpr std::size_t maxKeyDepth = 512;

// The components of a key path ('\' between names); empty for the root itself, nullopt when a
// component is empty, too long or holds a control character, or when there are more than maxKeyDepth.
std::optional<std::vector<std::string_view>> splitKeyPath(std::string_view keyPath);

struct Value {
    std::string name;
    std::string folded;
    std::variant<std::string, std::int32_t> data;
};

struct Key {
    std::string name;
    std::string folded;
    std::vector<Value> values; // in the order they were first set
    std::vector<Key> subkeys; // sorted by folded name

    Key* findSubkey(std::string_view name);
    const Key* findSubkey(std::string_view name) const;
    Key& subkeyOrCreate(std::string_view name);
    bool removeSubkey(std::string_view name);

    const Value* findValue(std::string_view name) const;
    void setValue(std::string_view name, std::variant<std::string, std::int32_t> data);
    bool removeValue(std::string_view name);
};

// The whole registry: one key per root.
class Tree {
public:
    Tree();

    Key& root(Root r) { return m_roots[index(r)]; }
    const Key& root(Root r) const { return m_roots[index(r)]; }

    // nullptr when the key (or an ancestor) is missing; the components come from splitKeyPath.
    const Key* find(Root r, const std::vector<std::string_view>& path) const;
    Key* find(Root r, const std::vector<std::string_view>& path);
    // Creates every missing key along the path.
    Key& findOrCreate(Root r, const std::vector<std::string_view>& path);

    static const char* rootName(Root r);
    static std::optional<Root> rootFromName(std::string_view name);
    static constexpr Root allRoots[] = { Root::ClassesRoot, Root::LocalMachine, Root::CurrentUser };

private:
    static std::size_t index(Root r) { return static_cast<std::size_t>(r); }
    Key m_roots[3];
};

} // namespace registry::detail
